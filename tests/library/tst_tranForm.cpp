// Applying the language file to a window: the keys written into an empty
// file, a second run that changes nothing, and a Japanese file shown on the
// window (captions, fonts, tool tips, grid headers, step screens).
#include "library/clsINI.h"
#include "support/FileBytes.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/DesignedWindow.h"
#include "library/gui/SpreadAddress.h"
#include "library/gui/Translatable.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "support/FreshLibrary.h"
#include "support/TempHome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// A step screen: reads one key of its own through the INI it is handed.
class StepStub : public QWidget, public Translatable
{
public:
    int calls = 0;
    QString text = "stub text";
    void translate(clsINI &oIni) override
    {
        ++calls;
        text = oIni.getIniData("Caption", "uscStub-0-Label1-0", text);
    }
};

class TestWindow : public QWidget, public DesignedWindow
{
public:
    TestWindow()
    {
        setObjectName("frmTest");
        setWindowTitle("Test Window");
        setFont(QFont("Test Sans", 9));

        timer1 = add(new QTimer(this), "Timer1");  // before any control with a font
        label0 = add(new QLabel("Name", this), "Label1", 0);
        label5 = add(new QLabel(QString::fromUtf8("名前"), this), "Label1", 5);
        button = add(new QPushButton("OK", this), "Command1");
        button->setToolTip("Press");
        QFont bf("Test Sans", 10);
        button->setFont(bf);
        timer2 = add(new QTimer(this), "Timer2");  // takes the button's font
        grid = add(new QTableWidget(1, 2, this), "vaSpread1");
        grid->setHorizontalHeaderLabels({"No", "Name"});
        tabs = add(new QTabWidget(this), "SSTab1");
        tabs->addTab(new QWidget, "General");
        tabs->addTab(new QWidget, "Detail");
        bar = add(new QToolBar(this), "Toolbar1");
        QAction *open = bar->addAction("Open");
        open->setToolTip("Open a file");
        bar->addAction("Save");
        status = add(new QStatusBar(this), "StatusBar1");
        stub = add(new StepStub, "uscStub");
        stub->setParent(this);
        QPixmap pm(4, 4);
        pm.fill(Qt::red);
        picture = add(new QLabel(this), "picPanel");
        picture->setPixmap(pm);
    }
    QList<QObject *> designedControls() const override { return controls; }

    template <class T>
    T *add(T *ctl, const QString &name, int index = -1)
    {
        ControlName::setName(ctl, name, index);
        controls << ctl;
        return ctl;
    }

    QList<QObject *> controls;
    QTimer *timer1, *timer2;
    QLabel *label0, *label5, *picture;
    QPushButton *button;
    QTableWidget *grid;
    QTabWidget *tabs;
    QToolBar *bar;
    QStatusBar *status;
    StepStub *stub;
};

} // namespace

class TranFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FreshLibrary> fresh;
    QString langFile() const { return fresh->home().dataFolder() + "/Lang/JP.TXT"; }

private slots:
    void init() { fresh = std::make_unique<FreshLibrary>(); }
    void cleanup() { fresh.reset(); }

    void emptyFileGainsExactlyTheDesignedKeys();
    void missingFileAndFolderAreCreated();
    void captionWithAFileNameIsKept();
    void japaneseFileIsShown();
    void windowWithoutDesignedControlsGetsOnlyItsOwnKeys();
    void spreadCellsOfOneColumn();
};

// What an empty language file holds after the test window was translated
// once: every key looked up, with the window's designed value.
const QByteArray kDesignedFile =
    "[Caption]\r\n"
    "frmTest=Test Window\r\n"
    "frmTest-Label1-0=Name\r\n"
    "frmTest-Label1-5=\x96\xbc\x91\x4f\r\n"  // 名前 in cp932
    "frmTest-Command1-0=OK\r\n"
    "frmTest-SSTab1-0=General\r\n"
    "frmTest-SSTab1-1=Detail\r\n"
    "frmTest-Toolbar1-0-Button1=Open\r\n"
    "frmTest-Toolbar1-0-Button2=Save\r\n"
    "uscStub-0-Label1-0=stub text\r\n"
    "[Font]\r\n"
    "frmTest=Test Sans\r\n"
    "frmTest-Timer1-0=\r\n"  // no control with a font before it
    "frmTest-Label1-0=Test Sans\r\n"
    "frmTest-Label1-5=Test Sans\r\n"
    "frmTest-Command1-0=Test Sans\r\n"
    "frmTest-Timer2-0=Test Sans\r\n"
    "frmTest-vaSpread1-0=Test Sans\r\n"
    "frmTest-vaSpread1=Test Sans\r\n"
    "frmTest-SSTab1-0=Test Sans\r\n"
    "frmTest-Toolbar1-0=Test Sans\r\n"
    "frmTest-StatusBar1-0=Test Sans\r\n"
    "frmTest-uscStub-0=Test Sans\r\n"
    "frmTest-picPanel-0=Test Sans\r\n"
    "[FontSize]\r\n"
    "frmTest=9\r\n"
    "frmTest-Timer1-0=\r\n"
    "frmTest-Label1-0=9\r\n"
    "frmTest-Label1-5=9\r\n"
    "frmTest-Command1-0=10\r\n"
    "frmTest-Timer2-0=10\r\n"  // the size of the button before it
    "frmTest-vaSpread1-0=9\r\n"
    "frmTest-SSTab1-0=9\r\n"
    "frmTest-Toolbar1-0=9\r\n"
    "frmTest-StatusBar1-0=9\r\n"
    "frmTest-uscStub-0=9\r\n"
    "frmTest-picPanel-0=9\r\n"
    "[FontCharSet]\r\n"
    "frmTest=128\r\n"
    "frmTest-Label1-0=128\r\n"
    "frmTest-Label1-5=128\r\n"
    "frmTest-Command1-0=128\r\n"
    "frmTest-vaSpread1-0=128\r\n"
    "frmTest-SSTab1-0=128\r\n"
    "frmTest-Toolbar1-0=128\r\n"
    "frmTest-StatusBar1-0=128\r\n"
    "frmTest-uscStub-0=128\r\n"
    "frmTest-picPanel-0=128\r\n"
    "[ToolTipText]\r\n"
    "frmTest-Label1-0=\r\n"
    "frmTest-Label1-5=\r\n"
    "frmTest-Command1-0=Press\r\n"
    "frmTest-vaSpread1-0=\r\n"
    "frmTest-SSTab1-0=\r\n"
    "frmTest-Toolbar1-0-Button1=Open a file\r\n"
    "frmTest-Toolbar1-0-Button2=\r\n"
    "frmTest-Toolbar1-0=\r\n"
    "frmTest-StatusBar1-0=\r\n"
    "frmTest-uscStub-0=\r\n"
    "frmTest-picPanel-0=\r\n"
    "[SpreadHeader]\r\n"
    "frmTest-vaSpread1-0-Col0=\r\n"
    "frmTest-vaSpread1-0-Col1=No\r\n"
    "frmTest-vaSpread1-0-Col2=Name\r\n";

void TranFormTest::emptyFileGainsExactlyTheDesignedKeys()
{
    writeAll(langFile(), "");
    TestWindow w;
    gLibGui().tranForm(&w);
    QCOMPARE(readAll(langFile()), kDesignedFile);
    QCOMPARE(w.stub->calls, 1);

    // The window still shows what it was designed with.
    QCOMPARE(w.windowTitle(), QString("Test Window"));
    QCOMPARE(w.label5->text(), QString::fromUtf8("名前"));
    QCOMPARE(SpreadAddress::text(w.grid, 1, 0), QString("No"));

    // A second run finds every key and changes nothing, not even the time
    // stamp of the file.
    const QDateTime stamp = QFileInfo(langFile()).lastModified();
    TestWindow again;
    gLibGui().tranForm(&again);
    QCOMPARE(readAll(langFile()), kDesignedFile);
    QCOMPARE(QFileInfo(langFile()).lastModified(), stamp);
}

void TranFormTest::missingFileAndFolderAreCreated()
{
    QVERIFY(!QFileInfo::exists(fresh->home().dataFolder() + "/Lang"));
    gLib().m_sLangFile = "JP.txt";
    TestWindow w;
    gLibGui().tranForm(&w);
    QCOMPARE(readAll(fresh->home().dataFolder() + "/Lang/JP.txt"), kDesignedFile);
}

void TranFormTest::captionWithAFileNameIsKept()
{
    writeAll(langFile(), "[Caption]\r\nfrmTest=Translated\r\nfrmTest-Command1-0=Go\r\n");
    TestWindow w;
    w.setWindowTitle("Tarnix - [a.k4N]");
    gLibGui().tranForm(&w);
    QCOMPARE(w.windowTitle(), QString("Tarnix - [a.k4N]"));
    QCOMPARE(w.button->text(), QString("Go"));  // the controls are still done
    QVERIFY(readAll(langFile()).startsWith("[Caption]\r\nfrmTest=Translated\r\n"));
}

void TranFormTest::japaneseFileIsShown()
{
    // A Japanese family the machine has (VL Gothic under its Japanese name
    // where installed), and one it does not have.
    QString family;
    for (const QString &f : {QString::fromUtf8("VL ゴシック"), QString("VL Gothic")})
        if (QFontDatabase::hasFamily(f)) {
            family = f;
            break;
        }
    if (family.isEmpty())
        QSKIP("no Japanese font installed (fonts-vlgothic)");

    const QString text = QString::fromUtf8(
        "[Caption]\r\n"
        "frmTest=設定ツール\r\n"
        "frmTest-Label1-0=名称\r\n"
        "frmTest-Label1-5=値\r\n"
        "frmTest-Command1-0=実行\r\n"
        "frmTest-SSTab1-1=詳細\r\n"
        "frmTest-Toolbar1-0-Button1=開く\r\n"
        "uscStub-0-Label1-0=ステップ\r\n"
        "[Font]\r\n"
        "frmTest-Label1-0=%1\r\n"
        "frmTest-Command1-0=ＭＳ Ｐゴシック\r\n"
        "frmTest-vaSpread1=%1\r\n"
        "[FontSize]\r\n"
        "frmTest-Label1-0=12\r\n"
        "frmTest-Label1-5=10.5\r\n"
        "frmTest-Command1-0=x\r\n"
        "frmTest-vaSpread1-0=11\r\n"
        "[FontCharSet]\r\n"
        "frmTest-Label1-0=0\r\n"
        "[ToolTipText]\r\n"
        "frmTest-Command1-0=押してください\r\n"
        "frmTest-Toolbar1-0-Button1=ファイルを開く\r\n"
        "[SpreadHeader]\r\n"
        "frmTest-vaSpread1-0-Col0=行\r\n"
        "frmTest-vaSpread1-0-Col1=番号\r\n"
        "frmTest-vaSpread1-0-Col2=名前\r\n").arg(family);
    QByteArray bytes;
    {
        // The fixture in cp932, as the shipped file is.
        QStringEncoder enc("Shift_JIS");
        bytes = enc.encode(text);
        QVERIFY(!enc.hasError());
    }
    writeAll(langFile(), bytes);

    TestWindow w;
    gLibGui().tranForm(&w);
    QCOMPARE(w.windowTitle(), QString::fromUtf8("設定ツール"));
    QCOMPARE(w.label0->text(), QString::fromUtf8("名称"));
    QCOMPARE(w.label5->text(), QString::fromUtf8("値"));
    QCOMPARE(w.button->text(), QString::fromUtf8("実行"));
    QCOMPARE(w.tabs->tabText(0), QString("General"));
    QCOMPARE(w.tabs->tabText(1), QString::fromUtf8("詳細"));
    QCOMPARE(w.bar->actions().at(0)->text(), QString::fromUtf8("開く"));
    QCOMPARE(w.bar->actions().at(0)->toolTip(), QString::fromUtf8("ファイルを開く"));
    QCOMPARE(w.stub->text, QString::fromUtf8("ステップ"));
    QCOMPARE(w.button->toolTip(), QString::fromUtf8("押してください"));

    QCOMPARE(w.label0->font().family(), family);
    QCOMPARE(w.label0->font().pointSizeF(), 12.0);
    QCOMPARE(w.label5->font().pointSizeF(), 10.5);
    // A family the machine lacks and a size that is no number leave the
    // button as it was.
    QCOMPARE(w.button->font().family(), QString("Test Sans"));
    QCOMPARE(w.button->font().pointSizeF(), 10.0);

    QCOMPARE(SpreadAddress::text(w.grid, 0, 0), QString::fromUtf8("行"));
    QCOMPARE(SpreadAddress::text(w.grid, 1, 0), QString::fromUtf8("番号"));
    QCOMPARE(SpreadAddress::text(w.grid, 2, 0), QString::fromUtf8("名前"));
    QCOMPARE(w.grid->horizontalHeaderItem(0)->text(), QString::fromUtf8("番号"));
    QCOMPARE(w.grid->font().family(), family);
    QCOMPARE(w.grid->font().pointSizeF(), 11.0);

    // Shown, the window renders without trouble.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.grab().isNull());
}

void TranFormTest::windowWithoutDesignedControlsGetsOnlyItsOwnKeys()
{
    writeAll(langFile(), "");
    QWidget plain;
    plain.setObjectName("frmPlain");
    plain.setWindowTitle("Plain");
    plain.setFont(QFont("Test Sans", 9));
    auto *child = new QPushButton("inner", &plain);
    child->setObjectName("Command1");
    gLibGui().tranForm(&plain);
    QCOMPARE(readAll(langFile()), QByteArray("[Caption]\r\nfrmPlain=Plain\r\n[Font]\r\nfrmPlain=Test Sans\r\n"
                                             "[FontSize]\r\nfrmPlain=9\r\n[FontCharSet]\r\nfrmPlain=128\r\n"));
}

void TranFormTest::spreadCellsOfOneColumn()
{
    writeAll(langFile(), "[Spread]\r\nfrmTest-vaSpread1-2-Col1-Row1=\x88\xea\r\n");  // 一
    QWidget w;
    w.setObjectName("frmTest");
    QTableWidget grid(2, 2, &w);
    ControlName::setName(&grid, "vaSpread1", 2);
    SpreadAddress::setText(&grid, 1, 1, "first");
    SpreadAddress::setText(&grid, 1, 2, "second");
    gLibGui().tranSpread(&w, &grid, 1);
    QCOMPARE(SpreadAddress::text(&grid, 1, 1), QString::fromUtf8("一"));
    QCOMPARE(SpreadAddress::text(&grid, 1, 2), QString("second"));
    QCOMPARE(readAll(langFile()), QByteArray("[Spread]\r\nfrmTest-vaSpread1-2-Col1-Row1=\x88\xea\r\n"
                                             "frmTest-vaSpread1-2-Col1-Row0=1\r\n"  // Qt's own header text

                                             "frmTest-vaSpread1-2-Col1-Row2=second\r\n"));
    // A column the grid does not have adds nothing.
    const QByteArray before = readAll(langFile());
    gLibGui().tranSpread(&w, &grid, 3);
    gLibGui().tranSpread(&w, &grid, -1);
    QCOMPARE(readAll(langFile()), before);
}

QTEST_MAIN(TranFormTest)
#include "tst_tranForm.moc"
