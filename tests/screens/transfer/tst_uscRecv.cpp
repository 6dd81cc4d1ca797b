// The read-back step: a configuration sent to an independent KV4D on a
// pseudo-terminal comes back whole; a failed or cancelled read leaves the
// program's settings as they were; the built-in simulated device ("/dm").
#include "ScreenTestHelpers.h"
#include "TransferFixture.h"

#include "Kv4dSim.h"
#include "link/frmComm.h"
#include "platform/serial/ByteChannel.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"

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

// The commands a read-back of a device holding `mode` and `count`
// instruments carries, as "code,direction".
QList<QByteArray> readSequence(qint32 mode, qint32 count)
{
    const QByteArray common = mode == kNormal ? "00" : (mode == kSimple ? "40" : "50");
    QList<QByteArray> out{"90,1", "92,0", common + ",0"};
    for (qint32 i = 1; i <= count; ++i)
        out << QByteArray::number(i).rightJustified(2, '0') + ",0";
    if (mode == kSimple) {
        for (int i = 0; i < 200; ++i)
            out << "41,0";
        for (int i = 0; i < 200; ++i)
            out << "42,0";
        out << "43,0" << "44,0";
    }
    out << "91,1";
    return out;
}

} // namespace

class tst_uscRecv : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> home;
    std::unique_ptr<Kv4dSim> sim;
    std::unique_ptr<frmComm> link;
    std::unique_ptr<uscRecv> screen;

    void setUpLink()
    {
        if (!gDummyMode) {
            sim = std::make_unique<Kv4dSim>();
            QString why;
            QVERIFY2(startDeviceAsCom1(*sim, &why), qPrintable(why));
        }
        link = std::make_unique<frmComm>();
        link->mlCommPort = 1;
        screen = std::make_unique<uscRecv>();
        screen->mComm = link.get();
        screen->resize(1020, 480);
        screen->show();
    }

    // Sends `sent` to the device through the send step, as a user would
    // before reading it back.
    void sendToDevice(clsCommonData &sent)
    {
        uscSend send;
        send.m_DevData = &sent;
        send.mComm = link.get();
        send.TransData();
        QCOMPARE(send.Label2->text(), QString("SettingSuccess"));
        if (sim)
            sim->clearFrames();
    }

private slots:
    void init() { QVERIFY(freshInstall(home)); }

    void cleanup()
    {
        screen.reset();
        link.reset();
        sim.reset();
        resetGlobals();
        home.reset();
    }

    void identity()
    {
        uscRecv s;
        QCOMPARE(s.StepNo(), 5);
        QCOMPARE(s.StepName(), QString("RecvDataScr"));
        QVERIFY(!s.sendsToDevice());
        QVERIFY(!s.TransState());
        QCOMPARE(s.Text1->toPlainText(), QString("  "));
    }

    void theLayoutStacksUpFromTheButtonRow()
    {
        uscRecv s;
        s.show();
        const QList<QSize> sizes{{1020, 480}, {1280, 700}};
        for (const QSize &size : sizes) {
            s.resize(size);
            const QPushButton *b1 = s.Command1.value(1), *b6 = s.Command1.value(6), *b10 = s.Command1.value(10);
            // The read-again key stands 100 twips (about 7 px) right of back.
            QCOMPARE(b1->geometry().top(), b6->geometry().top());
            QCOMPARE(b1->size(), b6->size());
            QVERIFY(qAbs(b1->x() - (b6->x() + b6->width() + 7)) <= 1);
            // Status line, progress bar and traffic window from the bottom
            // up, 100 twips apart, each with equal margins.
            QVERIFY(qAbs(s.Label2->y() + s.Label2->height() + 7 - b10->y()) <= 1);
            QVERIFY(qAbs(s.ProgressBar1->y() + s.ProgressBar1->height() + 7 - s.Label2->y()) <= 1);
            QVERIFY(qAbs(s.Text1->y() + s.Text1->height() + 7 - s.ProgressBar1->y()) <= 1);
            for (const QWidget *w : {static_cast<QWidget *>(s.Label2), static_cast<QWidget *>(s.ProgressBar1),
                                     static_cast<QWidget *>(s.Text1)})
                QVERIFY2(qAbs(2 * w->x() + w->width() - size.width()) <= 1, qPrintable(w->objectName()));
        }
    }

    void whatWasSentComesBack_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<bool>("noCheck");
        QTest::newRow("Normal") << kNormal << false;
        QTest::newRow("Simple R/W") << kSimple << false;
        QTest::newRow("Compatible") << kCompatible << false;
        QTest::newRow("Normal, /nocheck") << kNormal << true;
        QTest::newRow("Simple R/W, /nocheck") << kSimple << true;
    }
    void whatWasSentComesBack()
    {
        QFETCH(qint32, mode);
        QFETCH(bool, noCheck);
        setUpLink();
        auto sent = sampleConfig(mode);
        sendToDevice(*sent);
        if (mode == kSimple)
            QVERIFY(!sent->GetWData(1)->ParamName.isEmpty() && !sent->GetRData(8)->ParamName.isEmpty());
        const QByteArray sentFile = savedFile(*sent, *home, "sent");
        QVERIFY(!sentFile.isEmpty());

        // The program starts a read-back from whatever it holds: here a
        // Normal configuration with register kinds of its own.
        gNoCheck = noCheck;
        gTrigRegKind = 0;
        gDataRegKind = 0;
        auto target = freshSettings(kNormal);
        screen->m_DevData = target.get();
        QSignalSpy spy(screen.get(), &StepScreen::ToNextPage);
        screen->TransData();

        QCOMPARE(screen->Label2->text(), QString("ReadSuccess"));
        QCOMPARE(sim->sequence(), readSequence(mode, 4));
        QCOMPARE(target->DeviceMode(), mode);
        QCOMPARE(savedFile(*target, *home, "read"), sentFile);
        QCOMPARE(screen->ProgressBar1->value(), screen->ProgressBar1->maximum());
        QCOMPARE(screen->ProgressBar1->maximum(), 4 + 5 + (mode == kSimple ? 400 : 0));
        QCOMPARE(screen->Text1->toPlainText().split(u'\n').first(), QString("**********  End  **********"));

        // On to the confirmation step of the mode read back (the main
        // window picks it); F1 reads again.
        QVERIFY(screen->pressFunctionKey(7));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 7);
        sim->clearFrames();
        QVERIFY(screen->pressFunctionKey(1));
        QCOMPARE(sim->sequence(), readSequence(mode, 4));
        QCOMPARE(spy.size(), 1);
    }

    void aFailedReadChangesNothing_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("last"); // the last command the device got
        QTest::newRow("garbled instrument reply") << 0 << "ReadError(Command02/Error2)" << QByteArray("02,0");
        QTest::newRow("garbled mode reply") << 1 << "ReadError(Command92/Error2)" << QByteArray("92,0");
        QTest::newRow("instrument's category out of range") << 2 << "ReadError(Command03/Error3)" << QByteArray("03,0");
        QTest::newRow("write-list entry 3 refused") << 3 << "ReadError(Command412/Error3)" << QByteArray("41,0");
        QTest::newRow("time-out on the completion code") << 4 << "ReadError(Command44/Error6)" << QByteArray("44,0");
        QTest::newRow("connect refused") << 5 << "ReadError(Command90/)" << QByteArray("90,1");
        QTest::newRow("too few fields in the common reply") << 6 << "ReadError(Command40/Error4)" << QByteArray("40,0");
        QTest::newRow("line lost") << 7 << "ReadError(Command419/Error6)" << QByteArray("41,0");
        QTest::newRow("cancelled by a close request") << 8 << "" << QByteArray();
        // The reply names another instrument: it is not the reply asked for,
        // and the instrument asked for would stay at its defaults.
        QTest::newRow("reply for another instrument") << 9 << "ReadError(Command03/Error6)" << QByteArray("03,0");
        // The device refuses the read with a code of its own in place of the data.
        QTest::newRow("read refused by the device") << 10 << "ReadError(Command02/Error1 7)" << QByteArray("02,0");
    }
    void aFailedReadChangesNothing()
    {
        QFETCH(int, fault);
        QFETCH(QString, status);
        QFETCH(QByteArray, last);
        setUpLink();
        auto sent = sampleConfig(kSimple);
        sendToDevice(*sent);

        using F = Kv4dSim::Fault;
        const auto R = Kv4dSim::Dir::Read;
        switch (fault) {
        case 0: sim->addFault("02", R, F::badCheck()); break;
        case 1: sim->addFault("92", R, F::badCheck()); break;
        case 2: sim->addFault("03", R, F::replaceField(16, "99")); break;
        case 3: sim->setStored("41", {"99", "30101"}, 2); break;
        case 4: sim->addFault("44", R, F::silent()); break;
        case 5: sim->addFault("90", Kv4dSim::Dir::Write, F::status(5)); break;
        case 6: sim->addFault("40", R, F::dropFields(2)); break;
        case 7: sim->hangUpAfter(3 + 4 + 10); break;
        case 8: sim->setReplyDelay(10); break;
        case 9: sim->addFault("03", R, F::wrongEcho("02")); break;
        case 10: sim->addFault("02", R, F::status(7)); break;
        }

        // What the user was working on before the read.
        gTrigRegKind = 0;
        gDataRegKind = 0;
        auto target = sampleConfig(kCompatible, 3);
        target->mKV4Version = QStringLiteral("115 ");
        const QByteArray before = savedFile(*target, *home, "before");
        screen->m_DevData = target.get();
        if (fault == 8)
            QTimer::singleShot(150, link.get(), [this] {
                // No reply can beat the close request to the link.
                sim->addFault("", Kv4dSim::Dir::Any, Kv4dSim::Fault::silent());
                link->Cancel = true;
            });
        screen->TransData();

        if (!status.isEmpty())
            QCOMPARE(screen->Label2->text(), status);
        else
            QVERIFY2(screen->Label2->text().startsWith("ReadError("), qPrintable(screen->Label2->text()));
        const QList<QByteArray> seq = sim->sequence();
        if (!last.isEmpty())
            QCOMPARE(seq.last(), last);
        if (last != "90,1")
            QVERIFY(!seq.contains("91,1"));

        QCOMPARE(target->DeviceMode(), kCompatible);
        QCOMPARE(target->mKV4Version, QString("115 "));
        QCOMPARE(gTrigRegKind, 0);
        QCOMPARE(gDataRegKind, 0);
        QCOMPARE(savedFile(*target, *home, "before"), before);

        // Next stays off until a read succeeds; back and exit are offered.
        QVERIFY(!screen->Command1.value(7)->isEnabled());
        QVERIFY(!screen->pressFunctionKey(7));
        QVERIFY(screen->Command1.value(1)->isEnabled());
        QVERIFY(screen->Command1.value(6)->isEnabled());
        QVERIFY(screen->Command1.value(10)->isEnabled());
        QVERIFY(!screen->TransState());
        QVERIFY(!link->channel()->isOpen());
        QSignalSpy spy(screen.get(), &StepScreen::ToNextPage);
        QVERIFY(screen->pressFunctionKey(6));
        QVERIFY(screen->pressFunctionKey(10));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 6);
        QCOMPARE(spy.at(1).at(0).toInt(), 10);
    }

    void oneRunAtATimeAndTheLoopKeepsTurning()
    {
        setUpLink();
        auto sent = sampleConfig(kNormal);
        sendToDevice(*sent);
        sim->setReplyDelay(20);
        auto target = freshSettings(kNormal);
        screen->m_DevData = target.get();
        int ticks = 0;
        bool sawRunning = false, nestedKey = true;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (!screen->TransState())
                return;
            sawRunning = true;
            screen->TransData();
            nestedKey = screen->pressFunctionKey(1) || screen->pressFunctionKey(7) || screen->pressFunctionKey(6);
        });
        timer.start(15);
        screen->TransData();
        timer.stop();
        QVERIFY(ticks >= 3);
        QVERIFY(sawRunning);
        QVERIFY(!nestedKey);
        QCOMPARE(sim->sequence(), readSequence(kNormal, 4));
        QCOMPARE(screen->Label2->text(), QString("ReadSuccess"));
    }

    void theBuiltInDeviceAnswersEveryRead_data()
    {
        addModeRows();
    }
    void theBuiltInDeviceAnswersEveryRead()
    {
        QFETCH(qint32, mode);
        gDummyMode = true;
        gDummyNo = mode;
        gDummyDelay = 0;
        setUpLink();
        auto target = freshSettings(kNormal);
        screen->m_DevData = target.get();
        screen->TransData();
        QCOMPARE(screen->Label2->text(), QString("ReadSuccess"));
        QCOMPARE(target->DeviceMode(), mode);
        // The built-in device always reports two instruments.
        QCOMPARE(target->DeviceCount(), QString("2"));
        QStringList codes;
        for (const QString &f : loggedFrames(*home))
            codes << f.mid(5, 4);
        QStringList expected;
        for (const QByteArray &c : readSequence(mode, 2))
            expected << QString::fromLatin1(c);
        QCOMPARE(codes, expected);
        QVERIFY(!link->channel()->isOpen());
    }
};

QTEST_MAIN(tst_uscRecv)
#include "tst_uscRecv.moc"
