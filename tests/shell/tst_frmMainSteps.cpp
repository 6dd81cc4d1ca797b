// The main window's load, step navigation, titles and icons, sub-title and
// refresh, on one window with stand-in screens in every slot.
#include "MainHarness.h"
#include "library/clsINI.h"
#include "library/gui/ControlName.h"
#include "library/mdlGlobals.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWindow>
#include <QTest>

class FrmMainStepsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> home;
    std::unique_ptr<MainHarness> h;
    QString marker;

private slots:
    void initTestCase()
    {
        home = std::make_unique<TempHome>();
        resetGlobals();
        gLib().Initialize();
        // Something of the user's in the data folder: a start with the same
        // version must leave it there.
        marker = home->dataFolder() + "/Data/mine.csv";
        QVERIFY(writeAll(marker, "kept"));
        h = std::make_unique<MainHarness>();
        QVERIFY(h->startUp());
    }
    void cleanupTestCase()
    {
        h.reset();
        QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000));
        resetGlobals();
        home.reset();
    }
    void init() { h->home(0); }

    void loadSequence();
    void navigation_data();
    void navigation();
    void keysAndButtonsDriveTheSteps();
    void codesOfAHiddenScreenAreIgnored();
    void keysFollowTheShownScreen();
    void titlesAndIcons_data();
    void titlesAndIcons();
    void currentIconBlinks();
    void listModeFollowsTheSlot();
    void subTitle();
    void refreshShowsTheStepAgainWithoutTransfer();
    void iconsClickedInOrderUnlockResizing();
};

void FrmMainStepsTest::loadSequence()
{
    frmMain &m = h->main;
    QVERIFY(QFile::exists(marker));
    QCOMPARE(m.windowTitle(), "Tarnix  Version " + mdlMain::getAppVersion());
    QCOMPARE(m.size(), QSize(1024, 600));
    QVERIFY(!m.isLoading());
    QVERIFY(m.mComm);
    for (int slot = 0; slot < frmMain::kSlotCount; ++slot) {
        StepScreen *s = m.stepScreen(slot);
        if (!s)
            continue;
        QCOMPARE(s->OwnerForm, static_cast<StepOwner *>(&m));
        QCOMPARE(s->m_DevData, &m.m_DevData);
        QCOMPARE(s->mComm, m.mComm);
        // Every screen sits under the header, across the whole window.
        QCOMPARE(s->geometry().bottom(), m.height() - 1);
        QCOMPARE(s->width(), m.width());
    }
    QCOMPARE(m.stepScreen(50), nullptr);
    QCOMPARE(m.stepScreen(51), nullptr);

    const QStringList log = h->mainLog();
    QCOMPARE(log.size(), 4);
    const QStringList expected{"[N]:Initialize Start ", "[N]:Screen Initialize Start ", "[N]:Screen Initialize End ",
                               "[N]:Initialize End "};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(log[i].startsWith(expected[i]), qPrintable(log[i]));
    QCOMPARE(gLib().loadINIParam("SYSTEM", "LangFileName", ""), QString("JP.txt"));

    // The language file reached the window and, through it, every screen.
    clsINI lang;
    gLib().openLangFile(lang);
    QCOMPARE(lang.getIniData("Caption", "frmMain", "", true), QString("Tarnix"));
    QCOMPARE(lang.getIniData("Caption", "uscStart-0-Command1-7", "", true), QString("F7"));
    QCOMPARE(lang.getIniData("Caption", "uscSendTest-0-Command1-6", "", true), QString("F6"));

    QCOMPARE(m.NowIndex(), 0);
    QVERIFY(h->start->isVisible());
    QVERIFY(!h->mode->isVisible());
    QCOMPARE(h->send->starts, 0);
    QCOMPARE(h->recv->starts, 0);
}

void FrmMainStepsTest::navigation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("sends");  // transfers the send screen ran on the way

    using L = QList<int>;
    auto row = [](const char *name, int mode, const L &codes, int slot, int sends = 0) {
        QTest::newRow(name) << mode << codes << slot << sends;
    };
    row("N next", 0, {7}, 1);
    row("N next to confirmation", 0, {7, 7, 7, 7}, 4);
    row("N no next on confirmation", 0, {7, 7, 7, 7, 7}, 4);
    row("N export and save stay", 0, {7, 7, 7, 7, 3, 8}, 4);
    row("N back", 0, {7, 7, 6}, 1);
    row("N no back on start", 0, {6}, 0);
    row("N unknown code", 0, {7, 42}, 1);
    row("N send from confirmation", 0, {7, 7, 7, 7, 1}, 5, 1);
    row("N back from send", 0, {7, 7, 7, 7, 1, 6}, 4, 1);
    row("N no next on send", 0, {7, 7, 7, 7, 1, 7}, 5, 1);
    row("N send only from confirmation", 0, {7, 7, 1}, 2);
    row("N read back", 0, {98}, 8);
    row("N read-back F6: start", 0, {98, 6}, 0);
    row("N read-back F7: confirmation", 0, {98, 7}, 4);
    row("N file opened", 0, {99}, 4);
    row("N read only from start", 0, {7, 98, 99}, 1);
    row("S common", 1, {7, 7}, 12);
    row("S write list", 1, {7, 7, 7, 7}, 14);
    row("S read list", 1, {7, 7, 7, 7, 7}, 15);
    row("S confirmation", 1, {7, 7, 7, 7, 7, 7}, 16);
    row("S no next on confirmation", 1, {7, 7, 7, 7, 7, 7, 7}, 16);
    row("S send from confirmation", 1, {7, 7, 7, 7, 7, 7, 1}, 17, 1);
    row("S back from send", 1, {7, 7, 7, 7, 7, 7, 1, 6}, 16, 1);
    row("S back from write list", 1, {7, 7, 7, 7, 6}, 13);
    row("S list: send code does nothing", 1, {7, 7, 7, 7, 1}, 14);
    row("S read back", 1, {98}, 18);
    row("S read-back F7: confirmation", 1, {98, 7}, 16);
    row("S file opened", 1, {99}, 16);
    row("C file opened", 2, {99}, 24);
    row("C send from confirmation", 2, {7, 7, 7, 7, 1}, 25, 1);
    row("C read-back F7: confirmation", 2, {98, 7}, 24);
}

void FrmMainStepsTest::navigation()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, codes);
    QFETCH(int, slot);
    QFETCH(int, sends);

    h->home(mode);
    QCOMPARE(h->main.NowIndex(), 10 * mode);
    const int sendsBefore = h->send->starts;
    for (int code : codes)
        h->raise(code);
    QCOMPARE(h->main.NowIndex(), slot);
    StepScreen *shown = h->main.stepScreen(slot);
    QVERIFY(shown->isVisible());
    // One screen on show at a time.
    for (int s = 0; s < frmMain::kSlotCount; ++s)
        if (StepScreen *o = h->main.stepScreen(s); o && o != shown)
            QVERIFY(!o->isVisible());
    // Showing the send step starts its transfer, once per arrival.
    QCOMPARE(h->send->starts - sendsBefore, sends);
    QCOMPARE(h->send->nestedStarts, 0);
}

void FrmMainStepsTest::keysAndButtonsDriveTheSteps()
{
    QTest::keyClick(h->current(), Qt::Key_F7);
    QCOMPARE(h->main.NowIndex(), 1);
    QTest::keyClick(h->current()->button(7), Qt::Key_F7, Qt::ShiftModifier);
    QCOMPARE(h->main.NowIndex(), 2);
    h->current()->button(7)->click();
    QCOMPARE(h->main.NowIndex(), 3);
    QTest::keyClick(h->current(), Qt::Key_F6);
    QCOMPARE(h->main.NowIndex(), 2);
    // A withdrawn button's key does nothing.
    h->current()->button(7)->setEnabled(false);
    QTest::keyClick(h->current(), Qt::Key_F7);
    QCOMPARE(h->main.NowIndex(), 2);
    h->current()->button(7)->setEnabled(true);
}

void FrmMainStepsTest::codesOfAHiddenScreenAreIgnored()
{
    emit h->mode->ToNextPage(7);
    emit h->devices->ToNextPage(6);
    QCOMPARE(h->main.NowIndex(), 0);
    QVERIFY(h->start->isVisible());
}

// The keys as the desktop delivers them: to the window, which hands them to
// the control that has the focus. A walk through the steps by keys alone.
void FrmMainStepsTest::keysFollowTheShownScreen()
{
    frmMain &m = h->main;
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    QWindow *window = m.windowHandle();
    QVERIFY(window);
    // As the end of the start leaves it.
    h->start->setFocus();

    int hiddenPresses = 0;
    QList<QMetaObject::Connection> watch;
    for (ButtonScreen *s : {h->start, h->mode})
        for (int b : {6, 7, 10})
            if (s->button(b))
                watch << connect(s->button(b), &QPushButton::pressed, [&, s] {
                    if (!s->isVisible())
                        ++hiddenPresses;
                });
    const auto done = qScopeGuard([&] {
        for (const auto &c : watch)
            disconnect(c);
    });

    const struct {
        Qt::Key key;
        int slot;
    } walk[] = {{Qt::Key_F7, 1}, {Qt::Key_F7, 2}, {Qt::Key_F6, 1}, {Qt::Key_F6, 0}, {Qt::Key_F7, 1}};
    for (const auto &step : walk) {
        QTest::keyClick(window, step.key);
        QCOMPARE(m.NowIndex(), step.slot);
        StepScreen *shown = m.stepScreen(step.slot);
        QVERIFY(QApplication::focusWidget() == shown || shown->isAncestorOf(QApplication::focusWidget()));
    }
    QCOMPARE(hiddenPresses, 0);

    // A key that still reaches a hidden screen presses none of its buttons.
    QVERIFY(!h->start->isVisible());
    QTest::keyClick(h->start, Qt::Key_F7);
    QTest::keyClick(h->start->button(7), Qt::Key_F7);
    QCOMPARE(hiddenPresses, 0);
    QCOMPARE(m.NowIndex(), 1);
}

void FrmMainStepsTest::titlesAndIcons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("modeKey");  // "" for no mode text
    QTest::addColumn<int>("stepNo");

    using L = QList<int>;
    QTest::newRow("start") << 0 << L{} << "uscStart title" << "" << 0;
    QTest::newRow("mode screen") << 0 << L{7} << "uscMode title" << "" << 1;
    QTest::newRow("N common") << 0 << L{7, 7} << "uscCommon title" << "NormalMode" << 2;
    QTest::newRow("N confirmation at step 4") << 0 << L{7, 7, 7, 7} << "uscConf title" << "NormalMode" << 6;
    QTest::newRow("N send: all icons done") << 0 << L{7, 7, 7, 7, 1} << "uscSendTest title" << "NormalMode" << 7;
    QTest::newRow("N read-back: no mode text") << 0 << L{98} << "uscRecvTest title" << "" << 5;
    QTest::newRow("S common") << 1 << L{7, 7} << "uscCommonS title" << "SimpleMode" << 2;
    QTest::newRow("S write list") << 1 << L{7, 7, 7, 7} << "W list" << "SimpleMode" << 4;
    QTest::newRow("S read list") << 1 << L{7, 7, 7, 7, 7} << "R list" << "SimpleMode" << 5;
    QTest::newRow("C devices") << 2 << L{7, 7, 7} << "uscDevices title" << "CompatiMode" << 3;
}

void FrmMainStepsTest::titlesAndIcons()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, codes);
    QFETCH(QString, title);
    QFETCH(QString, modeKey);
    QFETCH(int, stepNo);

    h->home(mode);
    for (int code : codes)
        h->raise(code);
    QCOMPARE(h->main.stepTitle(), title);
    QCOMPARE(h->main.modeText(), modeKey.isEmpty() ? QString() : gLib().tranStr(modeKey));
    for (int i = 0; i < 7; ++i) {
        const QString icon = h->main.stepIconName(i);
        if (i < stepNo)
            QCOMPARE(icon, QString("green"));
        else if (i == stepNo)
            QVERIFY2(icon == "gray" || icon == "orange", qPrintable(icon));  // it blinks
        else
            QCOMPARE(icon, QString("gray"));
    }
    QCOMPARE(h->main.stepIconName(7), QString());
}

void FrmMainStepsTest::currentIconBlinks()
{
    h->home(1);
    for (int code : {7, 7, 7, 7})
        h->raise(code);
    QCOMPARE(h->main.NowIndex(), 14);
    // The icon of the screen's own step number blinks, whatever the slot.
    QTRY_COMPARE_WITH_TIMEOUT(h->main.stepIconName(4), QString("orange"), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(h->main.stepIconName(4), QString("gray"), 1500);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(h->main.stepIconName(i), QString("green"));

    // On the send screen every icon is done and none blinks.
    h->home(0);
    for (int code : {7, 7, 7, 7, 1})
        h->raise(code);
    QCOMPARE(h->main.NowIndex(), 5);
    for (int round = 0; round < 3; ++round) {
        QTest::qWait(300);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(h->main.stepIconName(i), QString("green"));
    }
}

void FrmMainStepsTest::listModeFollowsTheSlot()
{
    h->home(1);
    for (int code : {7, 7, 7, 7})
        h->raise(code);
    QCOMPARE(h->list->ScrRWMode(), 0);
    h->raise(7);
    QCOMPARE(h->main.NowIndex(), 15);
    QCOMPARE(h->list->ScrRWMode(), 1);
    h->raise(6);
    QCOMPARE(h->list->ScrRWMode(), 0);
    QCOMPARE(h->main.stepTitle(), QString("W list"));
}

void FrmMainStepsTest::subTitle()
{
    h->home(1);
    for (int code : {7, 7, 7, 7, 7, 7})
        h->raise(code);
    QCOMPARE(h->main.NowIndex(), 16);
    emit h->confS->SubTitleChange("Write list: 3 entries");
    QCOMPARE(h->main.subTitle(), QString("Write list: 3 entries"));
    // A screen not on show does not write the sub-title.
    emit h->list->SubTitleChange("stale");
    QCOMPARE(h->main.subTitle(), QString("Write list: 3 entries"));
    // Every step change clears it.
    h->raise(6);
    QCOMPARE(h->main.subTitle(), QString());
}

void FrmMainStepsTest::refreshShowsTheStepAgainWithoutTransfer()
{
    for (int code : {7, 7, 7, 7})
        h->raise(code);
    const int shows = h->conf->shows;
    h->main.RefreshForm();
    // Hidden and shown again, so that the screen refreshes itself.
    QCOMPARE(h->conf->shows, shows + 1);
    QVERIFY(h->conf->isVisible());
    QCOMPARE(h->main.NowIndex(), 4);

    // On the send step after its transfer: shown again, not sent again.
    h->raise(1);
    QCOMPARE(h->send->ends, h->send->starts);
    const int starts = h->send->starts;
    h->finisher.start();  // a wrongly started send would end, not hang
    h->main.RefreshForm();
    h->finisher.stop();
    QCOMPARE(h->send->starts, starts);
    QVERIFY(h->send->isVisible());
    QCOMPARE(h->main.NowIndex(), 5);
}

void FrmMainStepsTest::iconsClickedInOrderUnlockResizing()
{
    QMap<int, QLabel *> icons;
    for (QLabel *l : h->main.findChildren<QLabel *>("Image1"))
        icons.insert(ControlName::index(l), l);
    QCOMPARE(icons.size(), 7);
    auto fixed = [this] { return h->main.minimumSize() == QSize(1024, 600) && h->main.maximumSize() == QSize(1024, 600); };
    QVERIFY(fixed());
    // Icons 1 to 6 in this order, other clicks in between allowed.
    const struct {
        int icon;
        bool stillFixed;
    } clicks[] = {{0, true}, {1, true}, {2, true}, {2, true}, {4, true}, {3, true},
                  {4, true}, {1, true}, {5, true}, {0, true}, {6, false}};
    for (const auto &c : clicks) {
        QTest::mouseClick(icons[c.icon], Qt::LeftButton);
        QCOMPARE(fixed(), c.stillFixed);
    }
    QCOMPARE(h->main.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

QTEST_MAIN(FrmMainStepsTest)
#include "tst_frmMainSteps.moc"
