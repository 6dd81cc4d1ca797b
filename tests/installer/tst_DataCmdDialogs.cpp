// Data's dialogs on the offscreen platform: the destination dialog's
// folder completion, keys, check box, Browse and refill; the main flow
// through it (Cancel writes nothing, an unusable destination is asked for
// again with the reason); the replace dialog's two file descriptions; the
// system-error box.
#include "installer/DataInstaller.h"
#include "installer/InstallerTexts.h"
#include "installer/app/DestinationDialog.h"
#include "installer/app/QtInstallerUi.h"
#include "tests/installer/ShownWindow.h"
#include "installer/app/ReplaceDialog.h"
#include "installer/lha/FileTime.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>

namespace {

using TextId = InstallerTexts::TextId;

QString fixtureArchive(const QString &name)
{
    return sourceDir() + "/tests/installer/fixtures/archives/" + name;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Answers the windows that show, one step per window, from a timer.
class Script : public QObject
{
public:
    // Each step gets the first visible top-level window of the kinds
    // asked for and returns true once it has answered it.
    std::vector<std::function<bool()>> steps;
    size_t done = 0;

    Script()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (done < steps.size() && steps[done]())
                ++done;
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

std::function<bool()> answerDestination(std::function<void(DestinationDialog *)> act)
{
    return [act] {
        DestinationDialog *d = shown<DestinationDialog>();
        if (!d)
            return false;
        act(d);
        return true;
    };
}

} // namespace

class TestDataDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;

    // The edit, its text no longer selected (as it is when the dialog
    // opens): typing goes on at its end.
    QLineEdit *edit(DestinationDialog &d)
    {
        auto *e = d.findChild<QLineEdit *>("edit109");
        e->end(false);
        return e;
    }

    // A folder run/ holding in/pack.lzh (a small stored archive); returns
    // run/ with its "/".
    static QString archiveIn(const TempHome &home)
    {
        const QString root = home.file("run/");
        QDir().mkpath(root + "in");
        QFile::copy(fixtureArchive("lh0_l2.lzh"), root + "in/pack.lzh");
        return root;
    }

private slots:
    void initTestCase()
    {
        InstallerTexts::setJapanese(false);
        m_root = m_dir.path() + "/";
        for (const char *f : {"alpha", "alps", "beta", ".alhidden", "alpha/inner"})
            QVERIFY(QDir().mkpath(m_root + f));
        QFile file(m_root + "alfile");
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void cleanupTestCase() { InstallerTexts::resetLanguage(); }

    void completionForATypedPrefix()
    {
        DestinationDialog d(m_root, "pack", m_root);
        d.show();
        QLineEdit *e = edit(d);
        QCOMPARE(e->text(), m_root);
        QVERIFY(!d.completionList());
        QTest::keyClicks(e, "al");
        // Folders only, no hidden ones, as full paths.
        QCOMPARE(items(d.completionList()), (QStringList{m_root + "alpha", m_root + "alps"}));
        QTest::keyClicks(e, "pha/");
        QCOMPARE(items(d.completionList()), QStringList{m_root + "alpha/inner"});
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(items(d.completionList()), QStringList{m_root + "alpha"});
        // Nothing matches: the list closes.
        QTest::keyClicks(e, "zz");
        QVERIFY(!d.completionList());
        // "." and ".." are never offered, nor a hidden folder.
        e->setText(m_root);
        QTest::keyClicks(e, ".");
        QVERIFY(!d.completionList());
        // Text without a folder part starts from the archive's folder.
        e->clear();
        QTest::keyClicks(e, "b");
        QCOMPARE(items(d.completionList()), QStringList{"beta"});
    }

    void keysChooseFromTheList()
    {
        DestinationDialog d(m_root, "pack", m_root);
        d.show();
        QLineEdit *e = edit(d);
        QTest::keyClicks(e, "a");
        const QString a = m_root + "alpha", b = m_root + "alps";
        QCOMPARE(items(d.completionList()), (QStringList{a, b}));
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            QString text;
        } steps[] = {
            {Qt::Key_Down, Qt::NoModifier, a},     {Qt::Key_Down, Qt::NoModifier, b},
            {Qt::Key_Down, Qt::NoModifier, a},     // after the last, the first
            {Qt::Key_Tab, Qt::NoModifier, b},      {Qt::Key_Up, Qt::NoModifier, a},
            {Qt::Key_Up, Qt::NoModifier, b},       // before the first, the last
            {Qt::Key_PageUp, Qt::NoModifier, a},   {Qt::Key_PageDown, Qt::NoModifier, b},
            {Qt::Key_Backtab, Qt::ShiftModifier, a},
        };
        for (const auto &s : steps) {
            QTest::keyClick(e, s.key, s.mods);
            QCOMPARE(e->text(), s.text);
            QCOMPARE(e->cursorPosition(), static_cast<int>(s.text.size()));
            QVERIFY(d.completionList()); // choosing is no edit: the list stays
        }
        // Enter takes the entry and closes the list, the dialog stays.
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(!d.completionList());
        QVERIFY(d.isVisible());
        QCOMPARE(e->text(), a);

        // A list with no choice yet: Up takes the last.
        e->setText(m_root);
        QTest::keyClicks(e, "al");
        QTest::keyClick(e, Qt::Key_Up);
        QCOMPARE(e->text(), b);
        // A click on an entry takes it and closes the list.
        QTest::keyClick(e, Qt::Key_Backspace);
        QListWidget *list = d.completionList();
        QVERIFY(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(e->text(), a);
        QVERIFY(!d.completionList());
    }

    void okAndCancelFirstCloseTheList()
    {
        DestinationDialog d(m_root, "pack", m_root);
        d.show();
        QLineEdit *e = edit(d);
        QTest::keyClicks(e, "al");
        QVERIFY(d.completionList());
        d.findChild<QPushButton *>("button1")->click();
        QVERIFY(!d.completionList());
        QVERIFY(d.isVisible());
        QTest::keyClicks(e, "p");
        QVERIFY(d.completionList());
        d.findChild<QPushButton *>("button2")->click();
        QVERIFY(d.isVisible());
        QVERIFY(!d.completionList());
        d.findChild<QPushButton *>("button1")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.destination(), m_root + "alp");
    }

    void emptiedEditRefillsAndDoubleClickEndsWithASeparator()
    {
        DestinationDialog d(m_root + "start", "pack", m_root);
        d.show();
        QLineEdit *e = edit(d);
        QTest::keyClicks(e, "x");
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), m_root + "start");
        QCOMPARE(e->cursorPosition(), static_cast<int>(e->text().size()));
        QTest::mouseDClick(e, Qt::LeftButton);
        QCOMPARE(e->text(), m_root + "start/");
        QTest::mouseDClick(e, Qt::LeftButton);
        QCOMPARE(e->text(), m_root + "start/");
    }

    void archiveNameBoxAddsAndTakesBackTheName()
    {
        DestinationDialog d(m_root, "pack", m_root);
        d.show();
        QLineEdit *e = edit(d);
        auto *box = d.findChild<QCheckBox *>("check118");
        box->click();
        QCOMPARE(e->text(), m_root + "pack");
        box->click();
        QCOMPARE(e->text(), m_root);
        // Without the separator at the end, one is added first.
        e->setText(m_root + "alpha");
        box->click();
        QCOMPARE(e->text(), m_root + "alpha/pack");
        // Opening the list unchecks it.
        QTest::keyClicks(e, "/");
        e->setText(m_root);
        QTest::keyClicks(e, "a");
        QVERIFY(d.completionList());
        QVERIFY(!box->isChecked());
    }

    void browseUsesTheFolderChooser()
    {
        DestinationDialog d(m_root + "alpha", "pack", m_root);
        d.show();
        QString title, start;
        d.setFolderChooser([&](QWidget *, const QString &t, const QString &s) {
            title = t;
            start = s;
            return m_root + "beta";
        });
        d.findChild<QPushButton *>("button108")->click();
        QCOMPARE(title, QString("Please select a folder to store the extracted files."));
        QCOMPARE(start, m_root + "alpha");
        QCOMPARE(edit(d)->text(), m_root + "beta");
    }

    void browseWithQtsOwnChooser()
    {
        DestinationDialog d(m_root + "alpha", "pack", m_root);
        d.show();
        QString seenTitle, seenDir;
        QTimer::singleShot(100, [&] {
            if (auto *f = shown<QFileDialog>()) {
                seenTitle = f->windowTitle();
                seenDir = f->directory().absolutePath();
                f->reject();
            }
        });
        d.findChild<QPushButton *>("button108")->click();
        QCOMPARE(seenTitle, QString::fromStdString(InstallerTexts::string(TextId::SelectFolder)));
        QCOMPARE(seenDir, m_root + "alpha");
        QCOMPARE(edit(d)->text(), m_root + "alpha"); // nothing chosen: unchanged
    }

    void textsInBothLanguages()
    {
        InstallerTexts::setJapanese(true);
        {
            DestinationDialog d(m_root, "pack", m_root);
            QCOMPARE(d.windowTitle(), QString("展開先の指定"));
            QCOMPARE(d.findChild<QPushButton *>("button108")->text(), QString("参照(&B)..."));
            QCOMPARE(d.findChild<QCheckBox *>("check118")->text(), QString("書庫名でフォルダを作成(&K)"));
            QCOMPARE(d.findChild<QPushButton *>("button2")->text(), QString("キャンセル"));
        }
        InstallerTexts::setJapanese(false);
        DestinationDialog d(m_root, "pack", m_root);
        QCOMPARE(d.windowTitle(), QString("Confirm Extracting"));
        QCOMPARE(d.findChild<QCheckBox *>("check118")->text(),
                 QString("&Create folder as the archive name to extract"));
        QCOMPARE(d.findChild<QPushButton *>("button1")->text(), QString("&OK"));
    }

    void cancelWritesNothing()
    {
        TempHome home;
        const QString root = archiveIn(home);
        QtInstallerUi ui;
        ui.setShowWindows(true);
        Script script;
        script.steps = {answerDestination([](DestinationDialog *d) { d->findChild<QPushButton *>("button2")->click(); })};
        DataInstaller installer(ui);
        QCOMPARE(installer.run({"/n", (root + "in/pack.lzh").toStdString(), (root + "out").toStdString()}),
                 DataInstaller::kCancelled);
        QCOMPARE(script.done, size_t(1));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"in"});
        QCOMPARE(QDir(root + "in").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"pack.lzh"});
    }

    void unusableDestinationIsAskedAgain()
    {
        TempHome home;
        const QString root = archiveIn(home);
        QtInstallerUi ui;
        ui.setShowWindows(true);
        QString reason, offeredAgain;
        Script script;
        script.steps = {
            answerDestination([](DestinationDialog *d) {
                d->findChild<QLineEdit *>("edit109")->setText("bad?name");
                d->findChild<QPushButton *>("button1")->click();
            }),
            [&] {
                auto *box = shown<QMessageBox>();
                if (!box)
                    return false;
                reason = box->text();
                box->button(QMessageBox::Ok)->click();
                return true;
            },
            answerDestination([&](DestinationDialog *d) {
                offeredAgain = d->findChild<QLineEdit *>("edit109")->text();
                d->findChild<QLineEdit *>("edit109")->setText(root + "good");
                d->findChild<QPushButton *>("button1")->click();
            }),
        };
        DataInstaller installer(ui);
        QCOMPARE(installer.run({"/o", "/n", (root + "in/pack.lzh").toStdString(), (root + "out").toStdString()}),
                 DataInstaller::kSuccess);
        QCOMPARE(script.done, size_t(3));
        QCOMPARE(reason, QString::fromStdString(InstallerTexts::fill(
                             InstallerTexts::refusal(InstallerTexts::Refusal::ForbiddenCharacter), "bad?name")));
        QCOMPARE(offeredAgain, root + "in/");
        QVERIFY(QFile::exists(root + "good/readme.txt"));
        QVERIFY(!QFile::exists(root + "out"));
        QVERIFY(!QFile::exists(root + "in/readme.txt"));
    }

    void replaceDialogDescribesBothFiles_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English") << false;
        QTest::newRow("Japanese") << true;
    }

    void replaceDialogDescribesBothFiles()
    {
        QFETCH(bool, japanese);
        InstallerTexts::setJapanese(japanese);
        InstallerUi::ReplaceRecord r;
        r.targetPath = "/x/dir/notes.txt";
        r.existingTime = FileTime::fromUnix(1561871109);
        r.entryTime = FileTime::fromUnix(1561871109 + 86400 * 3 + 61);
        r.existingSize = 1234567;
        r.entrySize = 12;
        ReplaceDialog d(r);
        QCOMPARE(d.findChild<QLabel *>("text117")->text(),
                 japanese ? QString("展開先には既に 'notes.txt' のファイルが存在します。") : QString("'notes.txt'"));
        QCOMPARE(d.findChild<QLabel *>("text113")->text(),
                 QString::fromStdString(InstallerTexts::describeFile(r.existingTime, r.existingSize)));
        QCOMPARE(d.findChild<QLabel *>("text116")->text(),
                 QString::fromStdString(InstallerTexts::describeFile(r.entryTime, r.entrySize)));
        QVERIFY(d.findChild<QLabel *>("text113")->text().startsWith(japanese ? "1,234,567 バイト" : "1,234,567 Bytes"));
        QCOMPARE(d.windowTitle(), japanese ? QString("ファイル上書きの確認") : QString("Confirm File Replace"));
        // The entry's type icon on both sides.
        const QImage existing = d.findChild<QLabel *>("icon105")->pixmap().toImage();
        QVERIFY(!existing.isNull());
        QCOMPARE(d.findChild<QLabel *>("icon107")->pixmap().toImage(), existing);
        InstallerTexts::setJapanese(false);
    }

    void replaceDialogAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("newer");
        QTest::newRow("Yes") << "button6" << int(InstallerUi::Yes) << false;
        QTest::newRow("No") << "button7" << int(InstallerUi::No) << false;
        QTest::newRow("Yes to All") << "button110" << int(InstallerUi::YesToAll) << false;
        QTest::newRow("Newer") << "button112" << int(InstallerUi::Yes) << true;
        QTest::newRow("Cancel") << "button115" << int(InstallerUi::Cancel) << false;
        QTest::newRow("close box") << "" << int(InstallerUi::Cancel) << false;
    }

    void replaceDialogAnswers()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(bool, newer);
        ReplaceDialog d(InstallerUi::ReplaceRecord{"/x/a.csv", 0, 0, 1, 2});
        QTimer::singleShot(0, &d, [&] {
            if (button.isEmpty())
                d.close();
            else
                d.findChild<QPushButton *>(button)->click();
        });
        d.exec();
        QCOMPARE(d.answer(), answer);
        QCOMPARE(d.newerOnly(), newer);
    }

    void systemErrorBox()
    {
        QtInstallerUi ui;
        ui.setShowWindows(true);
        QCOMPARE(ui.systemErrorBox(0, QMessageBox::Ok), int(QMessageBox::NoButton));
        QStringList texts;
        auto answer = [&](QMessageBox::StandardButton b) {
            QTimer::singleShot(50, [&texts, b] {
                if (auto *box = shown<QMessageBox>()) {
                    texts << box->text();
                    box->button(b)->click();
                }
            });
        };
        answer(QMessageBox::Retry);
        QCOMPARE(ui.systemErrorBox(ENOENT, QMessageBox::Retry | QMessageBox::Cancel, "/x/f\n\n"),
                 int(QMessageBox::Retry));
        answer(QMessageBox::Ok);
        QCOMPARE(ui.systemErrorBox(123456, QMessageBox::Ok), int(QMessageBox::Ok));
        QCOMPARE(texts, (QStringList{"/x/f\n\nNo such file or directory", "Unknown error 123456"}));
    }
};

QTEST_MAIN(TestDataDialogs)
#include "tst_DataCmdDialogs.moc"
