// Window helpers (opacity, stacking, sizable border, states), the position
// file (grid column widths, window size and place), system colours from the
// palette, file icons and the cursor.
#include "library/clsLibrary.h"
#include "support/FileBytes.h"
#include "library/gui/ControlName.h"
#include "library/gui/SpreadAddress.h"
#include "library/gui/Translatable.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

class StepScreen : public QWidget, public Translatable
{
public:
    using QWidget::QWidget;
    void translate(clsINI &) override {}
};

// A window with a property the position file keeps.
class SplitWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int SplitLeft MEMBER splitLeft)
public:
    int splitLeft = 120;
};

} // namespace

class WindowHelpersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> home;
    QString posIni() const { return home->dataFolder() + "/TarnixPos.ini"; }

private slots:
    void init()
    {
        home = std::make_unique<TempHome>();
        resetGlobals();
    }
    void cleanup()
    {
        resetGlobals();
        home.reset();
    }

    void opacity();
    void topWindowKeepsItsGeometry();
    void sizableBorder();
    void alwaysOnTopAndStates();
    void columnWidthsOfAWindowsGrid();
    void columnWidthsOfAStepScreensGrid();
    void windowSizeAndPlace();
    void windowOffTheScreenComesBack();
    void systemColoursFollowThePalette();
    void fileIcon();
};

void WindowHelpersTest::opacity()
{
    QWidget w;
    gLibGui().win32SetLayerdWindow(&w);
    const struct {
        int alpha;
        double opacity;
    } cases[] = {{128, 128 / 255.0}, {255, 1.0}, {0, 0.0}, {300, 1.0}, {-5, 0.0}};
    for (const auto &c : cases) {
        gLibGui().win32SetAlpha(&w, c.alpha);
        QVERIFY2(qAbs(w.windowOpacity() - c.opacity) < 0.01, qPrintable(QString::number(c.alpha)));
    }
    gLibGui().win32SetAlpha(nullptr, 10);  // ignored
}

void WindowHelpersTest::topWindowKeepsItsGeometry()
{
    QWidget w;
    w.setGeometry(40, 50, 300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect before = w.geometry();
    gLibGui().setTopWindow(&w);
    gLibGui().setBottomWindow(&w);
    gLibGui().setActiveWindow(&w);
    QCOMPARE(w.geometry(), before);
    QVERIFY(w.isVisible());
}

void WindowHelpersTest::sizableBorder()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QWidget);
    w.setFixedSize(200, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    gLibGui().win32SetBoderStyleSizable(&w);
    QCOMPARE(w.minimumSize(), QSize(0, 0));
    QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(w.isVisible());
    w.resize(400, 300);
    QCOMPARE(w.size(), QSize(400, 300));
}

void WindowHelpersTest::alwaysOnTopAndStates()
{
    QWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    gLibGui().setAllwayTopWindow(&w, true);
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w.isVisible());
    gLibGui().setAllwayTopWindow(&w, false);
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());

    gLibGui().setMinimizeWindow(&w);
    QVERIFY(!w.isMinimized());  // only a minimised window is minimised again
    w.showMaximized();
    gLibGui().setNomalWindow(&w);
    QCOMPARE(w.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowNoState);
    w.showMinimized();
    gLibGui().setNomalWindow(&w);
    QVERIFY(!w.isMinimized());
}

void WindowHelpersTest::columnWidthsOfAWindowsGrid()
{
    QWidget w;
    w.setObjectName("frmTest");
    auto *grid = new QTableWidget(3, 5, &w);
    ControlName::setName(grid, "vaSpread3");
    for (int c = 1; c <= 5; ++c)
        SpreadAddress::setColWidth(grid, c, 40 + c);
    SpreadAddress::setColWidth(grid, 0, 33);

    QVERIFY(!QFileInfo::exists(home->dataFolder()));
    gLibGui().saveColWidth(grid);
    QCOMPARE(readAll(posIni()), QByteArray("[frmTest-vaSpread3]\r\nColWidth0=33\r\nColWidth1=41\r\nColWidth2=42\r\n"
                                           "ColWidth3=43\r\nColWidth4=44\r\nColWidth5=45\r\n"));

    for (int c = 0; c <= 5; ++c)
        SpreadAddress::setColWidth(grid, c, 90);
    gLibGui().loadColWidth(grid);
    QCOMPARE(SpreadAddress::colWidth(grid, 0), 33);
    for (int c = 1; c <= 5; ++c)
        QCOMPARE(SpreadAddress::colWidth(grid, c), 40 + c);
    QCOMPARE(readAll(posIni()).count("ColWidth"), 6);  // loading wrote nothing

    grid->verticalHeader()->hide();
    QCOMPARE(SpreadAddress::colWidth(grid, 0), 0);
    QCOMPARE(SpreadAddress::colWidth(grid, 6), -1);
}

void WindowHelpersTest::columnWidthsOfAStepScreensGrid()
{
    QWidget main;
    main.setObjectName("frmMain");
    auto *screen = new StepScreen(&main);
    screen->setObjectName("uscStep4");
    auto *frame = new QWidget(screen);  // a frame between screen and grid does not count
    auto *grid = new QTableWidget(1, 2, frame);
    grid->setObjectName("vaSpread3");
    gLibGui().saveColWidth(grid);
    QVERIFY(readAll(posIni()).startsWith("[uscStep4-vaSpread3]\r\nColWidth0="));
    QCOMPARE(readAll(posIni()).count("ColWidth"), 3);
}

void WindowHelpersTest::windowSizeAndPlace()
{
    SplitWindow w;
    w.setObjectName("frmMain");
    w.setGeometry(60, 70, 320, 240);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint pos = w.pos();
    gLibGui().saveFormSize(&w);
    QCOMPARE(readAll(posIni()), QStringLiteral("[frmMain]\r\nWINDOWSTATE=0\r\nLEFT=%1\r\nTOP=%2\r\nWIDTH=320\r\n"
                                               "HEIGHT=240\r\nSPLITLEFT=120\r\n")
                                    .arg(pos.x())
                                    .arg(pos.y())
                                    .toLatin1());
    w.move(100, 110);
    w.resize(200, 150);
    w.splitLeft = 5;
    const QByteArray before = readAll(posIni());
    gLibGui().loadFormSize(&w);
    QCOMPARE(w.pos(), pos);
    QCOMPARE(w.size(), QSize(320, 240));
    QCOMPARE(w.splitLeft, 120);
    QCOMPARE(readAll(posIni()), before);

    // A maximised window keeps only its state; a plain window has no SPLITLEFT.
    QFile::remove(posIni());
    QWidget plain;
    plain.setObjectName("frmOther");
    plain.showMaximized();
    gLibGui().saveFormSize(&plain);
    QCOMPARE(readAll(posIni()), QByteArray("[frmOther]\r\nWINDOWSTATE=2\r\n"));
    plain.showNormal();
    gLibGui().loadFormSize(&plain);
    QVERIFY(plain.windowState() & Qt::WindowMaximized);
}

void WindowHelpersTest::windowOffTheScreenComesBack()
{
    QDir().mkpath(home->dataFolder());
    QFile f(posIni());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[frmLost]\r\nWINDOWSTATE=0\r\nLEFT=-5000\r\nTOP=40\r\nWIDTH=200\r\nHEIGHT=100\r\n");
    f.close();
    QWidget w;
    w.setObjectName("frmLost");
    gLibGui().loadFormSize(&w);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w.size(), QSize(200, 100));
    QCOMPARE(w.pos(), QPoint(avail.left() + (avail.width() - 200) / 2, avail.top() + avail.height() / 5));
}

void WindowHelpersTest::systemColoursFollowThePalette()
{
    gLibGui();  // hands the palette to the core library
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(250, 240, 230));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(9, 9, 9));
    QApplication::setPalette(p);
    QCOMPARE(gLib().StrToColor("vbButtonFace"), 0x030201u);
    QCOMPARE(gLib().StrToColor("vb3DFace"), 0x030201u);
    QCOMPARE(gLib().StrToColor("vbInfoBackground"), 0xE6F0FAu);
    QCOMPARE(gLib().StrToColor("vbGrayText"), 0x090909u);
    QCOMPARE(gLib().StrToColor("vbOrange"), 33023u);  // plain colours stay
    QApplication::setPalette(saved);
}

void WindowHelpersTest::fileIcon()
{
    QIcon icon;
    QVERIFY(!gLibGui().getIcon(home->path() + "/missing.txt", icon));
    QVERIFY(icon.isNull());
    QFile f(home->path() + "/a.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(gLibGui().getIcon(home->path() + "/a.txt", icon));
}

QTEST_MAIN(WindowHelpersTest)
#include "tst_windowHelpers.moc"
