// The send step against an independent KV4D on a pseudo-terminal, and
// against the built-in simulated device ("/dm").
#include "ScreenTestHelpers.h"
#include "TransferFixture.h"

#include "Kv4dSim.h"
#include "link/frmComm.h"
#include "platform/serial/ByteChannel.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"
#include "shell/frmMain.h"
#include "library/clsLibrary.h"
#include "model/clsComm.h"
#include "platform/Codepage.h"
#include "platform/Twips.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace transfertest;

namespace {

QString readable(const QByteArray &frame) { return QString::fromLatin1(clsComm().ToLogStr(frame)); }

QStringList readable(const QList<QByteArray> &frames)
{
    QStringList out;
    for (const QByteArray &f : frames)
        out << readable(f);
    return out;
}

QStringList trafficLines(const uscSend &s) { return s.Text1->toPlainText().split(u'\n'); }

} // namespace

class tst_uscSend : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> home;
    std::unique_ptr<Kv4dSim> sim;
    std::unique_ptr<frmComm> link;
    std::unique_ptr<uscSend> screen;
    std::unique_ptr<clsCommonData> data;

    // A device on a pseudo-terminal as COM1, the link, and the screen
    // showing the configuration of `mode`.
    void setUpPty(qint32 mode)
    {
        sim = std::make_unique<Kv4dSim>();
        QString why;
        QVERIFY2(startDeviceAsCom1(*sim, &why), qPrintable(why));
        setUpScreen(mode);
    }

    void setUpScreen(qint32 mode)
    {
        link = std::make_unique<frmComm>();
        // The start screen's connection check chose the port.
        link->mlCommPort = 1;
        data = sampleConfig(mode);
        screen = std::make_unique<uscSend>();
        screen->m_DevData = data.get();
        screen->mComm = link.get();
        screen->resize(1020, 480);
        screen->show();
    }

private slots:
    void init() { QVERIFY(freshInstall(home)); }

    void cleanup()
    {
        screen.reset();
        link.reset();
        sim.reset();
        data.reset();
        resetGlobals();
        home.reset();
    }

    void identity()
    {
        uscSend s;
        QCOMPARE(s.StepNo(), 7);
        QCOMPARE(s.StepName(), QString("SendCompleteScr"));
        QVERIFY(s.sendsToDevice());
        QVERIFY(!s.TransState());
        QCOMPARE(s.Text1->toPlainText(), QString("  "));
        // The designed places, by the one twips rounding the layouts use
        // (the key row at 6700 twips is 447 px, not 446).
        QCOMPARE(s.Command1.value(10)->geometry(), Twips::toPixels(QRect(15300 - 1300, 6700, 1200, 400)));
        QCOMPARE(s.ProgressBar1->geometry(), Twips::toPixels(QRect(200, 5300, 14900, 300)));
        // Without a settings object or a link there is nothing to send.
        s.TransData();
        QCOMPARE(s.Text1->toPlainText(), QString("  "));
    }

    void everyFrameInTheDevicesOrder_data()
    {
        addModeRows();
    }
    void everyFrameInTheDevicesOrder()
    {
        QFETCH(qint32, mode);
        setUpPty(mode);
        const QList<QByteArray> expected = sendFrames(*data);
        screen->TransData();

        QList<QByteArray> got;
        for (const Kv4dSim::Frame &f : sim->frames())
            got << f.bytes;
        QCOMPARE(got, expected);
        for (const Kv4dSim::Frame &f : sim->frames())
            QVERIFY2(f.checkOk, f.bytes.constData());
        QCOMPARE(screen->Label2->text(), QString("SettingSuccess"));

        // One step per frame, whatever the mode, and the bar ends full.
        QCOMPARE(screen->ProgressBar1->maximum(), 4 + 5 + 2 * 200);
        QCOMPARE(screen->ProgressBar1->value(), screen->ProgressBar1->maximum());

        // Traffic: newest on top, a request and its reply per frame.
        const QStringList lines = trafficLines(*screen);
        QCOMPARE(lines.first(), QString("**********  End  **********"));
        QCOMPARE(lines.last(), QString("********** Start **********"));
        QCOMPARE(lines.size(), 2 * expected.size() + 2);
        QCOMPARE(lines.at(lines.size() - 2), "[S]:" + readable(expected.first()));
        QCOMPARE(lines.at(lines.size() - 3), QString("[R]:[STX]90,1,1,200D,[ETX]45[CR][LF]"));
        QCOMPARE(lines.at(2), "[S]:" + readable(expected.last()));

        // Every frame is in the program log, as sent.
        QCOMPARE(loggedFrames(*home), readable(expected));

        for (int k : {6, 7, 10}) {
            QVERIFY(screen->Command1.value(k)->isEnabled());
            QVERIFY(screen->Command1.value(k)->isVisible());
        }
        QVERIFY(!screen->TransState());
        QVERIFY(!screen->bTransfering);
        QVERIFY2(!link->channel()->isOpen(), "the port is closed after the run");
    }

    void theFirstFailureEndsTheRun_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("fault");  // 0 status 3, 1 status 4, 2 silent
        QTest::addColumn<int>("frames"); // frames the device got
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("logged");
        QTest::newRow("Normal: status 3 on instrument 2") << kNormal << QByteArray("02") << 0 << 5
                                                          << "SettingError(Command02/Error3)" << "[E]:ErrorCode3";
        QTest::newRow("Simple: status 3 on instrument 2") << kSimple << QByteArray("02") << 0 << 5
                                                          << "SettingError(Command02/Error3)" << "[E]:ErrorCode3";
        QTest::newRow("Compatible: status 3 on instrument 2") << kCompatible << QByteArray("02") << 0 << 5
                                                              << "SettingError(Command02/Error3)" << "[E]:ErrorCode3";
        QTest::newRow("status 4 on the mode") << kNormal << QByteArray("92") << 1 << 2
                                              << "SettingError(Command92/Error4)" << "[E]:ErrorCode4";
        QTest::newRow("Simple: status 3 on a read-list entry") << kSimple << QByteArray("42") << 0 << 3 + 4 + 200 + 1
                                                               << "SettingError(Command42/Error3)" << "[E]:ErrorCode3";
        QTest::newRow("time-out on connect") << kNormal << QByteArray("90") << 2 << 4
                                             << "SettingError(Command90/Error6)" << "[E]:ErrorCode6";
        QTest::newRow("time-out on the end command") << kCompatible << QByteArray("91") << 2 << 3 + 4 + 4
                                                     << "SettingError(Command91/Error6)" << "[E]:ErrorCode6";
    }
    void theFirstFailureEndsTheRun()
    {
        QFETCH(qint32, mode);
        QFETCH(QByteArray, code);
        QFETCH(int, fault);
        QFETCH(int, frames);
        QFETCH(QString, status);
        QFETCH(QString, logged);
        setUpPty(mode);
        const Kv4dSim::Fault f = fault == 0   ? Kv4dSim::Fault::status(3)
                                 : fault == 1 ? Kv4dSim::Fault::status(4)
                                              : Kv4dSim::Fault::silent();
        sim->addFault(code, Kv4dSim::Dir::Write, f);
        screen->TransData();

        QCOMPARE(screen->Label2->text(), status);
        QTRY_COMPARE(sim->frameCount(), frames);
        // Nothing after the failed frame: the end command only ever comes last.
        const QList<QByteArray> seq = sim->sequence();
        QCOMPARE(seq.last(), code + ",1");
        if (code != "91") {
            QVERIFY(!seq.contains("91,1"));
            QVERIFY(!seq.contains("43,1"));
        }
        QVERIFY(programLog(*home).contains(logged));
        QCOMPARE(screen->ProgressBar1->value(), screen->ProgressBar1->maximum());
        QVERIFY(screen->Command1.value(7)->isEnabled());
        QVERIFY(screen->Command1.value(10)->isEnabled());
        QVERIFY(!screen->TransState());
        QCOMPARE(trafficLines(*screen).first(), QString("**********  End  **********"));
    }

    void aHangUpEndsTheSendAndTheProgramStaysResponsive()
    {
        setUpPty(kNormal);
        sim->setReplyDelay(20);
        sim->hangUpAfter(5);
        int ticks = 0;
        bool sawRunning = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            sawRunning = sawRunning || screen->TransState();
        });
        timer.start(10);
        QElapsedTimer t;
        t.start();
        screen->TransData();
        timer.stop();

        QVERIFY2(t.elapsed() < 3000, "the lost line ends the send, it does not hang it");
        QVERIFY(ticks >= 5);
        QVERIFY(sawRunning);
        QVERIFY(screen->Label2->text().startsWith("SettingError(Command02/Error"));
        QVERIFY(!sim->sequence().contains("91,1"));
        QVERIFY(screen->Command1.value(10)->isEnabled());
        QVERIFY(!screen->TransState());
    }

    void oneRunAtATimeAndF7SendsAgain()
    {
        setUpPty(kNormal);
        sim->setReplyDelay(20);
        const int perRun = sendFrames(*data).size();
        struct Seen {
            bool state = false, back = true, exit = true, resend = true, resendShown = true, keyPressed = true;
        } seen;
        int nested = 0;
        QTimer::singleShot(30, screen.get(), [&] {
            seen.state = screen->TransState();
            seen.back = screen->Command1.value(6)->isEnabled();
            seen.exit = screen->Command1.value(10)->isEnabled();
            seen.resend = screen->Command1.value(7)->isEnabled();
            seen.resendShown = screen->Command1.value(7)->isVisible();
            // A resize lays the keys out again; the withdrawn one stays so.
            screen->resize(1000, 470);
            seen.keyPressed = screen->pressFunctionKey(7);
            screen->TransData();
            ++nested;
        });
        screen->TransData();
        QCOMPARE(nested, 1);
        QVERIFY(seen.state);
        QVERIFY(!seen.back);
        QVERIFY(!seen.exit);
        QVERIFY(!seen.resend);
        QVERIFY(!seen.resendShown);
        QVERIFY(!seen.keyPressed);
        QCOMPARE(sim->frameCount(), perRun);
        QCOMPARE(screen->Label2->text(), QString("SettingSuccess"));

        // F7 sends the whole configuration again, into a fresh traffic window.
        QVERIFY(screen->pressFunctionKey(7));
        QCOMPARE(sim->frameCount(), 2 * perRun);
        QCOMPARE(trafficLines(*screen).size(), 2 * perRun + 2);
    }

    void backAndExitGoToTheMainWindow()
    {
        setUpPty(kNormal);
        QSignalSpy spy(screen.get(), &StepScreen::ToNextPage);
        QVERIFY(screen->pressFunctionKey(6));
        QVERIFY(screen->pressFunctionKey(10));
        QVERIFY(!screen->pressFunctionKey(1));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 6);
        QCOMPARE(spy.at(1).at(0).toInt(), 10);
        QCOMPARE(sim->frameCount(), 0);
    }

    void theLanguageFileNamesTheKeysCommandAndError()
    {
        QDir().mkpath(home->dataFolder() + "/Lang");
        QVERIFY(writeAll(home->dataFolder() + "/Lang/JP.TXT",
                         Codepage::toAnsi(QString::fromUtf8("[Language]\r\n"
                                                            "KeySettingError=送信失敗\r\n"
                                                            "KeyCommand02=機器02\r\n"
                                                            "KeyError3=設定範囲外\r\n"
                                                            "KeyError1=その他\r\n"
                                                            "KeyError7=機器の異常\r\n"
                                                            "[Caption]\r\n"
                                                            "uscSend-0-Command1-7=F7  Resend\r\n"))));
        setUpPty(kNormal);
        clsINI ini;
        gLib().openLangFile(ini);
        screen->translate(ini);
        QCOMPARE(screen->Command1.value(7)->text(), QString("F7  Resend"));
        // Keys the file lacked are added with the designed texts.
        QCOMPARE(ini.getIniData("Caption", "uscSend-0-Label1-0", "", true), QString::fromUtf8("設定送信"));
        QCOMPARE(ini.getIniData("Caption", "uscSend-0-Command1-10", "", true), QString::fromUtf8("F10 終了"));

        sim->addFault("02", Kv4dSim::Dir::Write, Kv4dSim::Fault::status(3));
        screen->TransData();
        QCOMPARE(screen->Label2->text(), QString::fromUtf8("送信失敗(機器02/設定範囲外)"));

        // A code of the device's own: the user's name for it where the file
        // has one, else the generic name and the code; neither adds a key.
        const struct {
            int code;
            const char *status;
        } own[] = {{7, "送信失敗(機器02/機器の異常)"}, {12, "送信失敗(機器02/その他 12)"}};
        for (const auto &c : own) {
            sim->clearFaults();
            sim->addFault("02", Kv4dSim::Dir::Write, Kv4dSim::Fault::status(c.code));
            const QByteArray before = readAll(home->dataFolder() + "/Lang/JP.TXT");
            screen->TransData();
            QCOMPARE(screen->Label2->text(), QString::fromUtf8(c.status));
            QCOMPARE(readAll(home->dataFolder() + "/Lang/JP.TXT"), before);
        }
    }

    // The largest Simple R/W send to a device that answers after 20 ms,
    // answers write-list entry 150 some 1.5 s late (so it is sent again)
    // and refuses entry 200. The late reply must not shift every later
    // reply onto the next entry: the refusal is entry 200's, nothing goes
    // out after it, and the screen says the send failed.
    void aRefusalAfterALateReplyFailsTheSend()
    {
        sim = std::make_unique<Kv4dSim>();
        QString why;
        QVERIFY2(startDeviceAsCom1(*sim, &why), qPrintable(why));
        setComm("CommTimeOut(mSec)", "1000");
        setUpScreen(kSimple);
        data = sampleConfig(kSimple, 31);
        screen->m_DevData = data.get();
        QCOMPARE(sendFrames(*data).size(), 437);
        sim->setReplyDelay(20);
        sim->addFault("41", Kv4dSim::Dir::Write, Kv4dSim::Fault::delay(1500), 1, 149);
        sim->addFault("41", Kv4dSim::Dir::Write, Kv4dSim::Fault::status(3), -1, 199);
        screen->TransData();

        QCOMPARE(screen->Label2->text(), QString("SettingError(Command41/Error3)"));
        const QList<Kv4dSim::Frame> frames = sim->frames();
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames.last().code + ',' + frames.last().fields.value(0), QByteArray("41,0199"));
        // Entry 150 twice, every other frame once, up to the refused one.
        QCOMPARE(frames.size(), 3 + 31 + 200 + 1);
        QVERIFY(!screen->TransState());
    }

    // Four attempts on a port that is not there could only end in error 6:
    // the send stops at once and says which device failed and why.
    void aPortThatCannotBeOpenedIsNamed()
    {
        setComm("Port1", "/nonexistent/ttyKV4D");
        setComm("CommTimeOut(mSec)", "1000");
        setUpScreen(kNormal);
        QElapsedTimer t;
        t.start();
        screen->TransData();
        QVERIFY2(t.elapsed() < 900, "no attempt waits for a time-out");
        const QString status = screen->Label2->text();
        QVERIFY2(status.startsWith("/nonexistent/ttyKV4D: "), qPrintable(status));
        QVERIFY2(status.endsWith("SettingError(Command90/Error6)"), qPrintable(status));
        const QStringList lines = trafficLines(*screen);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(1).startsWith("/nonexistent/ttyKV4D: "), qPrintable(lines.at(1)));
        QVERIFY(loggedFrames(*home).isEmpty());
        QVERIFY(programLog(*home).contains("[E]:ErrorCode6"));
        QVERIFY(!screen->TransState());
        QVERIFY(screen->Command1.value(7)->isEnabled());
    }

    // The main window asks the screens whether a transfer runs before it
    // opens a file or changes the step. A window held disabled (the splash
    // does so at start) disables the keys, but no transfer runs.
    void aDisabledWindowIsNoTransfer()
    {
        frmMain main;
        auto *send = new uscSend;
        auto *recv = new uscRecv;
        for (qint32 mode : {kNormal, kSimple, kCompatible}) {
            main.setStepScreen(10 * mode + frmMain::sendStep(mode), send);
            main.setStepScreen(10 * mode + 8, recv);
        }
        main.setEnabled(false);
        QVERIFY(!send->Command1.value(10)->isEnabled());
        QVERIFY(!send->TransState());
        QVERIFY(!recv->TransState());
        QVERIFY(!main.transferRunning());
        QVERIFY(!main.sendRunning());

        // While a send does run, it says so.
        sim = std::make_unique<Kv4dSim>();
        QString why;
        QVERIFY2(startDeviceAsCom1(*sim, &why), qPrintable(why));
        main.setEnabled(true);
        link = std::make_unique<frmComm>();
        link->mlCommPort = 1;
        data = sampleConfig(kNormal);
        send->m_DevData = data.get();
        send->mComm = link.get();
        bool running = false;
        QTimer::singleShot(0, send, [&] { running = send->TransState() && main.sendRunning(); });
        send->TransData();
        QVERIFY(running);
        QCOMPARE(send->Label2->text(), QString("SettingSuccess"));
        QVERIFY(!main.transferRunning());
    }

    void theBuiltInDeviceTakesEverySend_data() { everyFrameInTheDevicesOrder_data(); }
    void theBuiltInDeviceTakesEverySend()
    {
        QFETCH(qint32, mode);
        gDummyMode = true;
        gDummyDelay = 0;
        setUpScreen(mode);
        const QList<QByteArray> expected = sendFrames(*data);
        screen->TransData();
        QCOMPARE(screen->Label2->text(), QString("SettingSuccess"));
        QCOMPARE(loggedFrames(*home), readable(expected));
        QCOMPARE(trafficLines(*screen).size(), 2 * expected.size() + 2);
        QVERIFY2(!link->channel()->isOpen(), "no port is used");
    }
};

QTEST_MAIN(tst_uscSend)
#include "tst_uscSend.moc"
