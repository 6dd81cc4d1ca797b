// The program's own start, as tarnix makes it: Main shows the main window
// with the real send and read-back screens in their slots and calls its
// Initialize, while the splash is still up.
#include "LogRecords.h"
#include "StepScreenFixtures.h"
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"
#include "support/TempHome.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

QString makeSettingFile(const QString &path, int mode)
{
    clsCommonData d;
    d.setDeviceMode(mode);
    d.ClearData();
    return d.save(path) ? path : QString();
}

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetGlobals(); }
    void cleanup()
    {
        QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000));
        mdlMain::setMainWindow({}, {});
        resetGlobals();
    }

    // Step 0 at load, the file of the command line and a hand-over that
    // comes while the splash still shows are all taken: the splash keeps
    // the user's input away from the window, and that is all it does.
    void theSplashRefusesNothingOfTheStart()
    {
        TempHome home;
        QDir().mkpath(home.path() + "/run");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtime); });
        QDir().mkpath(mdlMain::getUserDataFolder());
        gLib().saveINIParam("SYSTEM", "Version", mdlMain::getAppVersion());
        const QString named = makeSettingFile(home.file("named plant.k4S"), 1);
        const QString handed = makeSettingFile(home.file("handed.k4N"), 0);
        QVERIFY(!named.isEmpty() && !handed.isEmpty());

        ButtonScreen *start = nullptr;
        bool startShownAtLoad = false;
        int afterInitialize = -1;
        bool handedWhileSplash = false;
        int afterHandOver = -1;
        QStringList log;
        mdlMain::setMainWindow(
            [&] {
                auto *m = new frmMain;
                start = new ButtonScreen("uscStart", 0, {7, 10});
                for (int slot : {0, 10, 20})
                    m->setStepScreen(slot, start);
                m->setStepScreen(4, new ButtonScreen("uscConf", 6, {1, 6, 10}));
                m->setStepScreen(16, new ButtonScreen("uscConfS", 6, {1, 6, 10}));
                auto *send = new uscSend;
                auto *recv = new uscRecv;
                for (qint32 mode : {0, 1, 2}) {
                    m->setStepScreen(10 * mode + frmMain::sendStep(mode), send);
                    m->setStepScreen(10 * mode + 8, recv);
                }
                return m;
            },
            [&](QWidget *w) {
                auto *m = static_cast<frmMain *>(w);
                startShownAtLoad = m->NowIndex() == 0 && start->isVisible();
                m->Initialize();
                afterInitialize = m->NowIndex();
                // A second copy hands a file over at once; the first poll
                // comes before the splash has gone.
                QVERIFY(frmSplash::loaded());
                const QString logFile = m->mLog.LogPath() + m->mLog.LogFileName();
                connect(frmSplash::loaded(), &QObject::destroyed, [&, logFile] {
                    handedWhileSplash = !logRecords(logFile).filter("Command Recieve").isEmpty();
                });
                gLib().saveINIParam("SYSTEM", "COMMAND", handed);
                (void)QTest::qWaitFor([m] { return m->NowIndex() == 4; }, 3000);
                afterHandOver = m->NowIndex();
                if (frmSplash::loaded())
                    handedWhileSplash = true;
                log = logRecords(m->mLog.LogPath() + m->mLog.LogFileName());
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            });
        QCOMPARE(mdlMain::Main("\"" + named + "\""), 0);

        QVERIFY(startShownAtLoad);
        QCOMPARE(afterInitialize, 16);
        QCOMPARE(afterHandOver, 4);
        QVERIFY(handedWhileSplash);
        QVERIFY2(log.filter("Cancel").isEmpty(), qPrintable(log.join('\n')));
        QCOMPARE(log.filter("Load File End").size(), 2);
    }
};

QTEST_MAIN(StartUpTest)
#include "tst_startUp.moc"
