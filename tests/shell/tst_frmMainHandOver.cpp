// Setting files reaching the main window (handed over through the program
// INI, dropped, named on the command line), and closing the window, with a
// fresh window and data folder for every test.
#include "MainHarness.h"
#include "StartedMainFixture.h"
#include "library/clsINI.h"
#include "library/mdlGlobals.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <thread>

namespace {

// A setting file of the given mode, written by the settings object itself.
QString makeSettingFile(const QString &path, int mode)
{
    clsCommonData d;
    d.setDeviceMode(mode);
    d.ClearData();
    d.PLC = 1;
    return d.save(path) ? path : QString();
}

// What the settings object holds, as the setting file it would write.
QByteArray snapshot(clsCommonData &d, const QString &path)
{
    const QString keep = d.sDataFileName;
    if (!d.save(path))
        return QByteArray();
    d.sDataFileName = keep;
    return readAll(path);
}

bool hasRecord(const QStringList &log, const QString &text) { return log.contains(text); }

} // namespace

class FrmMainHandOverTest : public QObject, StartedMainFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(startMain()); }
    void cleanup() { QVERIFY(stopMain()); }

    void handOverFromAnotherWriterIsOpened();
    void handOverOfAMissingSettingFileIsTold();
    void refusedFilesLeaveTheSettings();
    void olderFileGainsTheClearedValues();
    void pathsAsTheyCome();
    void handOverDuringATransferIsRefused();
    void droppedOnTheWindow();
    void fileNamedOnTheCommandLineOpensAtStart();
    void exitClosesAndStoresTheVersion();
    void closeIsRefusedDuringASend();
    void closeWaitsForAReadBack();
};

void FrmMainHandOverTest::handOverFromAnotherWriterIsOpened()
{
    const QString file = makeSettingFile(home->file("my plant.k4S"), 1);
    QVERIFY(!file.isEmpty());
    QCOMPARE(h->main.NowIndex(), 0);

    // A blank mailbox is polled without a trace in the log.
    const int lines = h->mainLog().size();
    QTest::qWait(1000);
    QCOMPARE(h->mainLog().size(), lines);

    // The second copy writes its command line, quotes and all.
    std::thread writer([file] {
        clsINI ini;
        ini.putIniData("SYSTEM", "COMMAND", "\"" + file + "\"");
    });
    writer.join();

    QTRY_VERIFY_WITH_TIMEOUT(hasRecord(h->mainLog(), "[N]:Load File End"), 2000);
    const QStringList log = h->mainLog();
    QVERIFY(hasRecord(log, "[N]:Command Recieve\"" + file + "\""));
    QVERIFY(hasRecord(log, "[N]:Load File Start" + file));
    QVERIFY(log.indexOf("[N]:Load File Start" + file) < log.indexOf("[N]:Load File End"));
    // A Simple R/W file shows the Simple R/W confirmation step.
    QCOMPARE(h->main.m_DevData.DeviceMode(), 1);
    QCOMPARE(h->main.NowIndex(), 16);
    QVERIFY(h->confS->isVisible());
    // The mailbox holds a single blank again.
    QVERIFY(readAll(home->dataFolder() + "/Tarnix.ini").contains("COMMAND= \r\n"));
    QCOMPARE(gLib().loadINIParam("SYSTEM", "COMMAND", "none"), QString("none"));
}

// A second copy started with a setting file that is not there: the running
// window tells the user, and stays where it was.
void FrmMainHandOverTest::handOverOfAMissingSettingFileIsTold()
{
    const QString file = home->file("gone.K4N");
    std::thread writer([file] {
        clsINI ini;
        ini.putIniData("SYSTEM", "COMMAND", "\"" + file + "\"");
    });
    writer.join();
    QTRY_VERIFY_WITH_TIMEOUT(hasRecord(h->mainLog(), "[N]:Load File Faild"), 2000);
    QCOMPARE(h->dialogs.messages.size(), 1);
    const QString prompt = h->dialogs.messages.first().prompt;
    QVERIFY2(prompt.contains(file) && prompt.contains("does not exist"), qPrintable(prompt));
    QCOMPARE(h->main.NowIndex(), 0);
}

void FrmMainHandOverTest::refusedFilesLeaveTheSettings()
{
    const QString good = makeSettingFile(home->file("good.k4N"), 0);
    QVERIFY(!good.isEmpty());
    const QByteArray goodBytes = readAll(good);
    auto variant = [&](const QString &name, const QByteArray &from, const QByteArray &to) {
        QByteArray b = goodBytes;
        if (!b.contains(from))
            return QString();
        b.replace(from, to);
        return writeAll(home->file(name), b) ? home->file(name) : QString();
    };
    const struct {
        const char *what;
        QString path;
        const char *reason;  // an existing file is logged and shown as refused, with this reason
    } cases[] = {
        {"not a setting file", home->file("notes.txt"), "not a setting file"},
        {"another file's identity", variant("other.k4N", "DataInfo=KV4 Setting Data File", "DataInfo=Other File"),
         "not a setting file"},
        {"a newer version", variant("newer.k4N", "DataVersion=1", "DataVersion=2"), "newer version"},
        {"a device count out of range", variant("count.k4N", "lDeviceCount=1", "lDeviceCount=99"), "outside 1..31: 99"},
        {"a mode out of range", variant("mode.k4N", "DeviceMode=0", "DeviceMode=7"), "unknown mode: 7"},
        // A missing name that can only be a setting file is told; any
        // other word is a switch.
        {"no such setting file", home->file("missing.k4N"), "does not exist"},
        {"no such setting file, other case", home->file("missing.K4s"), "does not exist"},
        {"no such Compatible file", home->file("missing.k4c"), "does not exist"},
        {"no such file of another kind", home->file("missing.txt"), nullptr},
        {"switches only", "/nocheck", nullptr},
        {"empty", "", nullptr},
    };
    QVERIFY(writeAll(home->file("notes.txt"), "Just some notes.\r\n[Not]\r\nA=1\r\n"));

    // The configuration being edited: Compatible mode, a Mitsubishi PLC with
    // W registers, four devices. The register kinds are program-wide: a
    // refused file must not reset them.
    clsCommonData &d = h->main.m_DevData;
    d.setDeviceMode(2);
    d.ClearData();
    d.PLC = 0;
    gTrigRegKind = 1;
    gDataRegKind = 1;
    d.setDeviceCount("4");
    d.setTriggerAdr("12C");
    const QByteArray before = snapshot(d, home->file("before.k4C"));
    QVERIFY(before.contains("\r\nTrigReg=1\r\nDataReg=1\r\n"));
    const QString last = gLib().loadINIParam("DATA", "LastSettingData", "");
    h->raise(7);
    const int slot = h->main.NowIndex();
    QCOMPARE(slot, 21);

    for (const auto &c : cases) {
        QVERIFY2(!c.reason || !c.path.isEmpty(), c.what);  // the variant was made
        const int lines = h->mainLog().size();
        const QByteArray fileBefore = readAll(c.path);
        h->dialogs.messages.clear();
        h->main.CheckCommand(c.path);
        QVERIFY2(snapshot(d, home->file("before.k4C")) == before, c.what);
        QCOMPARE(h->main.NowIndex(), slot);
        // The refused file itself gains nothing, and is not remembered.
        QVERIFY2(readAll(c.path) == fileBefore, c.what);
        QCOMPARE(gLib().loadINIParam("DATA", "LastSettingData", ""), last);
        const QStringList added = h->mainLog().mid(lines);
        if (c.reason) {
            QCOMPARE(added.mid(0, 2), (QStringList{"[N]:Load File Start" + c.path, "[N]:Load File Faild"}));
            QCOMPARE(added.size(), 3);
            QVERIFY2(added.at(2).startsWith("[N]:") && added.at(2).contains(c.reason), qPrintable(added.at(2)));
            // The user is told which file and why.
            QCOMPARE(h->dialogs.messages.size(), 1);
            const auto &m = h->dialogs.messages.first();
            QVERIFY2(m.prompt.contains(c.path) && m.prompt.contains(c.reason), qPrintable(m.prompt));
            QCOMPARE(m.title, programName());
        } else {
            QCOMPARE(added, QStringList{});
            QVERIFY(h->dialogs.messages.isEmpty());
        }
    }
    // And a good one, for contrast, replaces them.
    h->main.CheckCommand(good);
    QCOMPARE(d.DeviceMode(), 0);
    QCOMPARE(d.PLC, 1);
    QCOMPARE(h->main.NowIndex(), 4);
}

// An older file lacks keys that newer ones hold; opening it adds them with
// the values of the configuration it is opened into, cleared in its mode,
// and nothing of the check before the clearing leaks into the file.
void FrmMainHandOverTest::olderFileGainsTheClearedValues()
{
    const QString file = makeSettingFile(home->file("older.k4C"), 2);
    QVERIFY(!file.isEmpty());
    QByteArray bytes = readAll(file);
    QVERIFY(bytes.contains("OccuTriggerAdr=490\r\n"));
    bytes.replace("OccuTriggerAdr=490\r\n", "");
    QVERIFY(writeAll(file, bytes));

    h->main.m_DevData.setDeviceMode(2);
    h->main.m_DevData.ClearData();
    h->main.CheckCommand(file);
    QCOMPARE(h->main.NowIndex(), 24);
    QCOMPARE(h->main.m_DevData.OccuTriggerAdr(), QString("490"));
    QVERIFY(readAll(file).contains("OccuTriggerAdr=490\r\n"));
    QVERIFY(h->dialogs.messages.isEmpty());
}

void FrmMainHandOverTest::pathsAsTheyCome()
{
    const QString blanks = makeSettingFile(home->file("my  plant 2.k4S"), 1);
    const QString plain = makeSettingFile(home->file("plain.k4N"), 0);
    QVERIFY(!blanks.isEmpty() && !plain.isEmpty());
    const struct {
        QString command;
        QString opened;  // the path logged
        int slot;
    } cases[] = {
        {"\"" + blanks + "\"", blanks, 16},  // quotes removed, blanks kept
        {plain, plain, 4},
        {"\"" + plain + "\" /nocheck", QString(), 4},  // no such file: nothing
        {"/nocheck", QString(), 4},
    };
    for (const auto &c : cases) {
        const int lines = h->mainLog().size();
        h->main.CheckCommand(c.command);
        QCOMPARE(h->main.NowIndex(), c.slot);
        const QStringList added = h->mainLog().mid(lines);
        if (c.opened.isEmpty())
            QCOMPARE(added, QStringList{});
        else
            QCOMPARE(added, (QStringList{"[N]:Load File Start" + c.opened, "[N]:Load File End"}));
    }
}

void FrmMainHandOverTest::handOverDuringATransferIsRefused()
{
    const QString file = makeSettingFile(home->file("plant.k4S"), 1);
    QVERIFY(!file.isEmpty());
    for (int code : {7, 7, 7, 7})
        h->raise(code);
    QCOMPARE(h->main.NowIndex(), 4);

    // Into the send: while it runs, the hand-over, a step code and a refresh
    // all come in.
    bool looked = false;
    QTimer::singleShot(0, [&] {
        // However the checks go, the send must end.
        const auto end = qScopeGuard([&] { h->send->finish(); });
        QVERIFY(h->send->TransState());
        gLib().saveINIParam("SYSTEM", "COMMAND", file);
        QVERIFY(QTest::qWaitFor([&] { return hasRecord(h->mainLog(), "[E]:Transferring Now. Load File Cancel." + file); },
                                2000));
        h->main.CheckCommand(file);
        emit h->send->ToNextPage(6);
        h->main.RefreshForm();
        QCOMPARE(h->main.NowIndex(), 5);
        QVERIFY(h->send->isVisible());
        QCOMPARE(h->send->starts, 1);
        QCOMPARE(h->send->nestedStarts, 0);
        looked = true;
    });
    emit h->conf->ToNextPage(1);
    QVERIFY(looked);
    QCOMPARE(h->send->starts, 1);
    QCOMPARE(h->send->ends, 1);
    QCOMPARE(h->main.m_DevData.DeviceMode(), 0);
    QCOMPARE(h->main.NowIndex(), 5);
    QCOMPARE(h->mainLog().filter("Transferring Now").size(), 2);
    QVERIFY(h->mainLog().filter("Load File Start").isEmpty());

    // The same for a read-back.
    h->home(0);
    QTimer::singleShot(0, [&] {
        const auto end = qScopeGuard([&] { h->recv->finish(); });
        h->main.CheckCommand(file);
        h->main.RefreshForm();
        QCOMPARE(h->recv->starts, 1);
    });
    emit h->start->ToNextPage(98);
    QCOMPARE(h->recv->nestedStarts, 0);
    QCOMPARE(h->main.NowIndex(), 8);
    QCOMPARE(h->mainLog().filter("Transferring Now").size(), 3);
    QCOMPARE(h->main.m_DevData.DeviceMode(), 0);
}

void FrmMainHandOverTest::droppedOnTheWindow()
{
    const QString file = makeSettingFile(home->file("dropped.k4C"), 2);
    QVERIFY(!file.isEmpty());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(home->file("second.k4N"))});

    // Nothing of the window but its header takes files: a drag over the
    // start screen (which takes none) finds no taker on the way up.
    QWidget *header = h->main.childAt(300, 10);
    while (header && header->parentWidget() != &h->main)
        header = header->parentWidget();
    QVERIFY(header && header->acceptDrops());
    QVERIFY(!h->main.acceptDrops());
    QVERIFY(!h->start->acceptDrops());

    // Text is no file: not taken.
    QMimeData text;
    text.setText(file);
    QDragEnterEvent textEnter(QPoint(300, 40), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &textEnter);
    QVERIFY(!textEnter.isAccepted());

    // Files dropped on the header: the first one opens.
    QDragEnterEvent enter(QPoint(300, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &drop);
    QCOMPARE(h->main.NowIndex(), 24);
    QCOMPARE(h->mainLog().filter("Load File Start"), QStringList{"[N]:Load File Start" + file});
}

void FrmMainHandOverTest::fileNamedOnTheCommandLineOpensAtStart()
{
    const QString file = makeSettingFile(home->file("start plant.k4S"), 1);
    QVERIFY(!file.isEmpty());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(home->path() + "/run");
    qputenv("XDG_RUNTIME_DIR", (home->path() + "/run").toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtime);
        mdlMain::setMainWindow({}, {});
    });

    int shown = -1;
    bool loadingDuringStart = false;
    mdlMain::setMainWindow(
        [] {
            // Main owns this window and deletes it when its loop ends.
            auto *m = new frmMain;
            auto *start = new ButtonScreen("uscStart", 0, {7, 10});
            for (int slot : {0, 10, 20})
                m->setStepScreen(slot, start);
            m->setStepScreen(4, new ButtonScreen("uscConf", 6, {1, 6, 10}));
            m->setStepScreen(16, new ButtonScreen("uscConfS", 6, {1, 6, 10}));
            return m;
        },
        [&](QWidget *w) {
            auto *m = static_cast<frmMain *>(w);
            loadingDuringStart = m->isLoading();
            m->Initialize();
            shown = m->NowIndex();
            // Ends the loop alone: quit() would close every window for good.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        });
    // The whole command line is the file, quoted, with its blank.
    QCOMPARE(mdlMain::Main("\"" + file + "\""), 0);
    QVERIFY(loadingDuringStart);
    QCOMPARE(shown, 16);
}

void FrmMainHandOverTest::exitClosesAndStoresTheVersion()
{
    gLib().saveINIParam("SYSTEM", "Version", "0.00.0000");
    QTest::keyClick(h->start, Qt::Key_F10);
    QVERIFY(!h->main.isVisible());
    QCOMPARE(h->mainLog().last(), QString("[N]:Program End."));
    QCOMPARE(gLib().loadINIParam("SYSTEM", "Version", ""), mdlMain::getAppVersion());
}

void FrmMainHandOverTest::closeIsRefusedDuringASend()
{
    for (int code : {7, 7, 7, 7})
        h->raise(code);
    bool refused = false;
    QTimer::singleShot(0, [&] {
        const auto end = qScopeGuard([&] { h->send->finish(); });
        refused = !h->main.close();
        QTest::keyClick(h->send, Qt::Key_F10);  // the exit key asks the same
        QVERIFY(h->main.isVisible());
    });
    emit h->conf->ToNextPage(1);
    QVERIFY(refused);
    // Refused, not put off: the window stays after the send.
    QTest::qWait(600);
    QVERIFY(h->main.isVisible());
    QVERIFY(h->mainLog().filter("Program End.").isEmpty());
    QVERIFY(h->main.close());
    QCOMPARE(h->mainLog().last(), QString("[N]:Program End."));
}

void FrmMainHandOverTest::closeWaitsForAReadBack()
{
    bool putOff = false;
    QTimer::singleShot(0, [&] {
        const auto end = qScopeGuard([&] { h->recv->finish(); });
        putOff = !h->main.close();
        QVERIFY(h->main.isVisible());
        QVERIFY(h->mainLog().filter("Program End.").isEmpty());
    });
    emit h->start->ToNextPage(98);
    QVERIFY(putOff);
    // Closed as soon as the read-back was over.
    QTRY_VERIFY_WITH_TIMEOUT(!h->main.isVisible(), 1000);
    QCOMPARE(h->mainLog().filter("Program End.").size(), 1);
}

QTEST_MAIN(FrmMainHandOverTest)
#include "tst_frmMainHandOver.moc"
