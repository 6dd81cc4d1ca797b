// The standard dialogs: filters as Qt sees them, what the dialogs are asked,
// what a cancel gives, the extension a save takes from the chosen filter,
// and the custom colours kept between calls. A scripted provider answers;
// two smoke tests drive Qt's own file dialog and message box.
#include "library/clsLibrary.h"
#include "library/gui/FileDialogFilter.h"
#include "library/gui/QtDialogProvider.h"
#include "library/gui/clsLibraryGui.h"
#include "support/ScriptedDialogs.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString nul(const QString &s)
{
    QString out = s;
    out.replace(u'|', QChar(0));
    return out;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TempHome> home;

private slots:
    void init()
    {
        home = std::make_unique<TempHome>();
        gLib().Initialize();
        dialogs = new ScriptedDialogs;
        gLibGui().setDialogProvider(dialogs);
    }
    void cleanup()
    {
        gLibGui().setDialogProvider(nullptr);
        delete dialogs;
        gLib().Initialize();
        home.reset();
    }

    void filtersAsQtSeesThem_data();
    void filtersAsQtSeesThem();
    void openDialogRequestAndCancel();
    void saveTakesTheExtensionOfTheChosenFilter_data();
    void saveTakesTheExtensionOfTheChosenFilter();
    void saveRequest();
    void folderCancelGivesTheStartFolder();
    void colourCancelAndCustomColours();
    void fontChoice();
    void messageBox();
    void qtFileDialogAppendsTheChosenFiltersExtension();
    void qtMessageBoxAnswers();
};

void DialogsTest::filtersAsQtSeesThem_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qt");
    QTest::addColumn<QStringList>("extensions");
    QTest::newRow("csv and excel") << nul("CSV File(*.csv)|*.csv|ExcelFile(*.xls)|*.xls")
                                   << QStringList{"CSV File(*.csv)", "ExcelFile(*.xls)"}
                                   << QStringList{"csv", "xls"};
    QTest::newRow("default: every file") << clsLibraryGui::DefaultFilter
                                         << QStringList{QString::fromUtf8("すべてのファイル(*.*) (*)")}
                                         << QStringList{""};
    QTest::newRow("pattern list") << nul("Text|*.txt;*.log") << QStringList{"Text (*.txt *.log)"}
                                  << QStringList{"txt"};
    QTest::newRow("described list") << nul("Settings (*.k4N;*.k4S)|*.k4N; *.k4S")
                                    << QStringList{"Settings (*.k4N;*.k4S) (*.k4N *.k4S)"} << QStringList{"k4N"};
    QTest::newRow("double NUL ends the list") << nul("A|*.a||B|*.b") << QStringList{"A (*.a)"}
                                              << QStringList{"a"};
    QTest::newRow("closing NUL") << nul("A|*.a|") << QStringList{"A (*.a)"} << QStringList{"a"};
    QTest::newRow("description without patterns") << nul("A|*.a|B") << QStringList{"A (*.a)"}
                                                  << QStringList{"a"};
    QTest::newRow("empty pattern list dropped") << nul("A| ;|B|*.tar.gz") << QStringList{"B (*.tar.gz)"}
                                                << QStringList{"tar.gz"};
    QTest::newRow("wildcard names give no extension") << nul("A|a*.txt|B|*.x?|C|*") << QStringList{"A (a*.txt)", "B (*.x?)", "C (*)"}
                                                      << QStringList{"", "", ""};
    QTest::newRow("empty") << QString() << QStringList{} << QStringList{};
}

void DialogsTest::filtersAsQtSeesThem()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, qt);
    QFETCH(QStringList, extensions);
    const QList<FileDialogFilter::Pair> pairs = FileDialogFilter::parse(filter);
    QCOMPARE(FileDialogFilter::toQtFilters(pairs), qt);
    QStringList ext;
    for (const auto &p : pairs)
        ext << FileDialogFilter::extensionOf(p);
    QCOMPARE(ext, extensions);
}

void DialogsTest::openDialogRequestAndCancel()
{
    dialogs->fileAnswer = {false, "/ignored", 0};
    QCOMPARE(gLibGui().showFileOpen(nullptr), QString());
    QCOMPARE(dialogs->fileRequests.size(), 1);
    const DialogProvider::FileRequest r = dialogs->fileRequests.last();
    QVERIFY(!r.save);
    QCOMPARE(r.title, QString::fromUtf8("ファイルを選択"));
    QCOMPARE(r.folder, QCoreApplication::applicationDirPath());  // no initial folder: the program's
    QCOMPARE(r.filterIndex, 0);
    QVERIFY(r.mustExist);  // the default flags ask for an existing file

    dialogs->fileAnswer = {true, "/data/a.k4N", 0};
    QCOMPARE(gLibGui().showFileOpen(nullptr, "Open", nul("Setting(*.k4N)|*.k4N"), "/data", 0), QString("/data/a.k4N"));
    QCOMPARE(dialogs->fileRequests.last().folder, QString("/data"));
    QVERIFY(!dialogs->fileRequests.last().mustExist);
    QCOMPARE(dialogs->fileRequests.last().filters, QStringList{"Setting(*.k4N)"});
}

void DialogsTest::saveTakesTheExtensionOfTheChosenFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("defExt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("result");
    const QString report = nul("CSV File(*.csv)|*.csv|ExcelFile(*.xls)|*.xls");
    QTest::newRow("excel filter") << report << ".csv" << "/t/report" << 1 << "/t/report.xls";
    QTest::newRow("csv filter") << report << ".csv" << "/t/report" << 0 << "/t/report.csv";
    QTest::newRow("typed extension kept") << report << ".csv" << "/t/report.txt" << 1 << "/t/report.txt";
    QTest::newRow("dotted folder") << report << "csv" << "/t/a.b/report" << 0 << "/t/a.b/report.csv";
    QTest::newRow("all files: default extension") << clsLibraryGui::DefaultFilter << ".csv" << "/t/x" << 0
                                                  << "/t/x.csv";
    QTest::newRow("no default extension") << report << "" << "/t/report" << 1 << "/t/report";
    QTest::newRow("no filter") << QString() << ".k4N" << "/t/s" << 0 << "/t/s.k4N";
}

void DialogsTest::saveTakesTheExtensionOfTheChosenFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, defExt);
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QFETCH(QString, result);
    dialogs->fileAnswer = {true, typed, chosen};
    QCOMPARE(gLibGui().showFileSave(nullptr, "Save", "report", filter, "/t", 1026, defExt), result);
}

void DialogsTest::saveRequest()
{
    dialogs->fileAnswer = {false, "/t/x", 0};
    QCOMPARE(gLibGui().showFileSave(nullptr, clsLibraryGui::DefaultSaveTitle, "report",
                                    nul("CSV File(*.csv)|*.csv|ExcelFile(*.xls)|*.xls"), "", 1026, ".csv"),
             QString());
    const DialogProvider::FileRequest r = dialogs->fileRequests.last();
    QVERIFY(r.save);
    QCOMPARE(r.title, QString::fromUtf8("名前を付けて保存"));
    QCOMPARE(r.fileName, QString("report"));
    QCOMPARE(r.folder, QCoreApplication::applicationDirPath());
    QVERIFY(r.confirmOverwrite);
    QCOMPARE(r.suffixes, (QStringList{"csv", "xls"}));

    gLibGui().showFileSave(nullptr);
    QVERIFY(!dialogs->fileRequests.last().confirmOverwrite);  // the default flags do not ask
    QVERIFY(dialogs->fileRequests.last().suffixes.isEmpty());
}

void DialogsTest::folderCancelGivesTheStartFolder()
{
    dialogs->folderAnswer = std::nullopt;
    QCOMPARE(gLibGui().showFolderSelect(nullptr, "Folder", "/data"), QString("/data"));
    QCOMPARE(dialogs->folderStart, QString("/data"));
    dialogs->folderAnswer = QString("/data/sub");
    QCOMPARE(browseForFolder(nullptr, "Folder", "/data"), QString("/data/sub"));
}

void DialogsTest::colourCancelAndCustomColours()
{
    dialogs->colorAnswer = std::nullopt;
    QCOMPARE(gLibGui().showColorSelect(nullptr, 255), 255u);
    QCOMPARE(gLibGui().showColorSelect(nullptr, 0x80000005), 0x80000005u);
    QCOMPARE(dialogs->customSeen, QList<QColor>(16, QColor(Qt::white)));

    // The user defines a custom colour and picks orange.
    QList<QColor> left(16, QColor(Qt::white));
    left[3] = QColor(1, 2, 3);
    dialogs->customLeft = left;
    dialogs->colorAnswer = QColor(255, 128, 0);
    QCOMPARE(gLibGui().showColorSelect(nullptr, 0), 33023u);

    // ...and finds it again in the next dialog.
    dialogs->customLeft.clear();
    dialogs->colorAnswer = std::nullopt;
    gLibGui().showColorSelect(nullptr, 0);
    QCOMPARE(dialogs->customSeen.at(3), QColor(1, 2, 3));
    QCOMPARE(gLib().CustomColors().at(3), 0x030201u);

    gLib().Initialize();
    gLibGui().showColorSelect(nullptr, 0);
    QCOMPARE(dialogs->customSeen, QList<QColor>(16, QColor(Qt::white)));
}

void DialogsTest::fontChoice()
{
    QString name = "Test Sans";
    qint32 size = 9, charSet = 128;
    quint32 colour = 255;
    bool bold = true, italic = false, strike = false, underline = true;

    dialogs->fontAnswer = std::nullopt;
    QCOMPARE(gLibGui().showFontSelect(nullptr, name, size, colour, charSet, bold, italic, strike, underline),
             QString("Test Sans"));
    QCOMPARE(dialogs->fontSeen.family(), QString("Test Sans"));
    QCOMPARE(dialogs->fontSeen.pointSize(), 9);
    QVERIFY(dialogs->fontSeen.bold());  // the dialog starts from the font as it is
    QVERIFY(dialogs->fontSeen.underline());
    QCOMPARE(size, 9);
    QVERIFY(bold);

    struct Case {
        int weight, pt;
        bool bold;
        int size;
    };
    const Case cases[] = {
        {QFont::Normal, 12, false, 12},
        {QFont::Light, 12, false, 12},   // a light face is not bold
        {QFont::Bold, 30, true, 24},     // sizes are kept within 8..24
        {QFont::DemiBold, 5, true, 8},
    };
    for (const Case &c : cases) {
        QFont chosen("Other Face", c.pt);
        chosen.setWeight(QFont::Weight(c.weight));
        chosen.setItalic(true);
        dialogs->fontAnswer = chosen;
        QCOMPARE(gLibGui().showFontSelect(nullptr, name, size, colour, charSet, bold, italic, strike, underline),
                 QString("Other Face"));
        QCOMPARE(name, QString("Other Face"));
        QCOMPARE(size, c.size);
        QCOMPARE(bold, c.bold);
        QVERIFY(italic);
        QVERIFY(!underline);
        QCOMPARE(colour, 255u);
        QCOMPARE(charSet, 128);
    }

    QFont std("Test Sans", 10);
    dialogs->fontAnswer = QFont("Other Face", 14);
    const QFont got = gLibGui().showFontSelectByStdFont(nullptr, std, colour);
    QCOMPARE(std.family(), QString("Other Face"));
    QCOMPARE(std.pointSize(), 14);
    QCOMPARE(got, std);
}

void DialogsTest::messageBox()
{
    dialogs->messageAnswer = 6;
    QCOMPARE(gLibGui().showMessage("Overwrite?", 4 + 32, "Tarnix"), 6);
    QCOMPARE(dialogs->messagePrompt, QString("Overwrite?"));
    QCOMPARE(dialogs->messageButtons, 36);
    QCOMPARE(dialogs->messageTitle, QString("Tarnix"));
}

void DialogsTest::qtFileDialogAppendsTheChosenFiltersExtension()
{
    gLibGui().setDialogProvider(nullptr);
    QString seen;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // As a user would: pick the Excel filter, type a bare name, confirm.
        if (auto *combo = d->findChild<QComboBox *>("fileTypeCombo")) {
            combo->setCurrentIndex(1);
            emit combo->textActivated(combo->currentText());
        }
        d->selectFile("report");
        seen = d->defaultSuffix();
        static_cast<QDialog *>(d)->accept();  // QFileDialog keeps its override protected
    });
    const QString path = gLibGui().showFileSave(nullptr, "Save", "", nul("CSV File(*.csv)|*.csv|ExcelFile(*.xls)|*.xls"),
                                                home->path(), 1026, ".csv");
    QCOMPARE(seen, QString("xls"));
    QCOMPARE(path, home->path() + "/report.xls");

    QTimer::singleShot(0, [] {
        if (auto *d = QApplication::activeModalWidget())
            static_cast<QDialog *>(d)->reject();
    });
    QCOMPARE(gLibGui().showFileOpen(nullptr, "Open", clsLibraryGui::DefaultFilter, home->path()), QString());
}

void DialogsTest::qtMessageBoxAnswers()
{
    gLibGui().setDialogProvider(nullptr);
    struct Case {
        qint32 buttons;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {4, QMessageBox::No, 7},
        {4, QMessageBox::Yes, 6},
        {1, QMessageBox::Cancel, 2},
        {2, QMessageBox::Ignore, 5},
        {0, QMessageBox::Ok, 1},
    };
    for (const Case &c : cases) {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->button(c.press))
                box->button(c.press)->click();
        });
        QCOMPARE(gLibGui().showMessage("Question", c.buttons, "Title"), c.answer);
    }
    QCOMPARE(gLibGui().showMessage("bad", 7), 0);  // no such button set
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
