// The serial link through a real serial port on a pseudo-terminal, against
// the independent device simulator: what a transfer meets on a line.
#include "Kv4dSim.h"
#include "LinkFixture.h"
#include "link/frmComm.h"
#include "platform/serial/ByteChannel.h"

#include <memory>

using namespace linktest;

namespace {

const QByteArray kConnect = frame("90,1,");
const QByteArray kModeRead = frame("92,0,");

class PtyLinkTest : public LinkTest
{
protected:
    // Starts a device, maps COM1 to it, makes the link and opens COM1.
    void start(const QString &timeOutMs, const QString &retry = "3")
    {
        sim = std::make_unique<Kv4dSim>();
        QString why;
        ASSERT_TRUE(sim->start(&why)) << why.toStdString();
        setComm("Port1", sim->slavePath());
        setComm("CommTimeOut(mSec)", timeOutMs);
        setComm("Retry", retry);
        link = std::make_unique<frmComm>();
        link->OpenComm(1);
        ASSERT_TRUE(link->channel()->isOpen());
    }

    ~PtyLinkTest() override
    {
        // The port closes before the device goes, as on a real desk.
        link.reset();
        sim.reset();
    }

    std::unique_ptr<Kv4dSim> sim;
    std::unique_ptr<frmComm> link;
};

TEST_F(PtyLinkTest, AnExchangeIsLoggedFrameAndReply)
{
    start("1000");
    ASSERT_TRUE(link->Send(kConnect, true));
    EXPECT_EQ(link->Buffer(), QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));
    EXPECT_EQ(link->lLastErrCode, 0);
    EXPECT_EQ(sim->sequence(), QList<QByteArray>{"90,1"});
    EXPECT_TRUE(sim->frames().at(0).checkOk);

    const QStringList log = logRecords();
    EXPECT_TRUE(log.contains("[N]:[S][STX]90,1,[ETX]5F[CR][LF]")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("[N]:[R][STX]90,1,1,200D,[ETX]45[CR][LF]")) << log.join('\n').toStdString();
}

TEST_F(PtyLinkTest, ASilentDeviceIsTriedFourTimesAndTimesOut)
{
    start("100");
    sim->addFault("", Kv4dSim::Dir::Any, Kv4dSim::Fault::silent());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    const qint64 ms = t.elapsed();
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_GE(ms, 4 * 100 - 5);
    EXPECT_LT(ms, 4 * 100 + 400);
    ASSERT_TRUE(sim->waitForFrames(4, 500));
    EXPECT_EQ(sim->frameCount(), 4);
    for (const Kv4dSim::Frame &f : sim->frames())
        EXPECT_EQ(f.bytes, kConnect);

    EXPECT_EQ(countRecords("[N]:[S][STX]90,1,[ETX]5F[CR][LF]"), 4);
    EXPECT_EQ(countRecords("[E]:[R]RecvError:"), 4);
}

TEST_F(PtyLinkTest, ABadBlockCheckFailsWithTwo)
{
    start("200");
    sim->addFault("92", Kv4dSim::Dir::Read, Kv4dSim::Fault::badCheck());
    EXPECT_FALSE(link->Send(kModeRead, true));
    EXPECT_EQ(link->lLastErrCode, 2);
    EXPECT_EQ(sim->frameCount(), 4);
    EXPECT_TRUE(link->Buffer().startsWith("\x02" "92,0,"));
    EXPECT_EQ(countRecords("[E]:[R]RecvError:[STX]92,0,"), 4);

    // The same reply passes where the caller does not ask for the check.
    sim->clearFrames();
    EXPECT_TRUE(link->Send(kModeRead, false));
    EXPECT_EQ(sim->frameCount(), 1);
}

TEST_F(PtyLinkTest, AFailingFirstAttemptIsRepeatedWithTheSameFrame)
{
    start("100");
    sim->addFault("90", Kv4dSim::Dir::Write, Kv4dSim::Fault::silent(), 2);
    EXPECT_TRUE(link->Send(kConnect, true));
    EXPECT_EQ(sim->frameCount(), 3);
    EXPECT_EQ(link->lLastErrCode, 0);
    EXPECT_EQ(countRecords("[E]:[R]RecvError:"), 2);
}

TEST_F(PtyLinkTest, ADripFedReplyCompletes)
{
    start("150");
    sim->addFault("90", Kv4dSim::Dir::Write, Kv4dSim::Fault::drip(3, 40));
    EXPECT_TRUE(link->Send(kConnect, true));
    EXPECT_EQ(link->Buffer(), QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));
    EXPECT_EQ(sim->frameCount(), 1);
}

TEST_F(PtyLinkTest, ChatterWithoutCrLfIsCutOffAndFails)
{
    start("300");
    sim->addFault("", Kv4dSim::Dir::Any, Kv4dSim::Fault::chatter(QByteArray(64, 'Q'), 2));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_EQ(link->Buffer().size(), frmComm::kMaxReplyBytes);
    // Every attempt ended by the cap, long before its time-out.
    EXPECT_LT(t.elapsed(), 4 * 300);
    EXPECT_EQ(sim->frameCount(), 4);
}

TEST_F(PtyLinkTest, AHangUpEndsTheExchangeAtOnceAndTheLinkOpensAgain)
{
    start("1000");
    sim->addFault("90", Kv4dSim::Dir::Write, Kv4dSim::Fault::hangUp());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_LT(t.elapsed(), 300);
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_EQ(sim->frameCount(), 1);
    EXPECT_FALSE(link->channel()->isOpen());
    EXPECT_EQ(countRecords("[E]:Port lost:"), 1);

    // The device comes back on another line; the same link serves it.
    auto again = std::make_unique<Kv4dSim>();
    ASSERT_TRUE(again->start());
    setComm("Port1", again->slavePath());
    link->OpenComm(1);
    ASSERT_TRUE(link->channel()->isOpen());
    EXPECT_TRUE(link->Send(kConnect, true));
    EXPECT_EQ(again->sequence(), QList<QByteArray>{"90,1"});
    link->CloseComm();
}

TEST_F(PtyLinkTest, TheLinkClosesAndOpensBetweenTransfers)
{
    start("500");
    EXPECT_TRUE(link->Send(kConnect, true));
    link->CloseComm();
    EXPECT_FALSE(link->channel()->isOpen());
    link->OpenComm(1);
    EXPECT_TRUE(link->Send(frame("91,1,"), true));
    EXPECT_EQ(sim->sequence(), (QList<QByteArray>{"90,1", "91,1"}));
}

TEST_F(PtyLinkTest, SimulatedModeWritesNothingToTheOpenPort)
{
    gDummyMode = true;
    gDummyDelay = 5;
    start("1000");
    EXPECT_EQ(link->lTimeOut, 5);
    EXPECT_TRUE(link->Send(kConnect, true));
    EXPECT_EQ(link->Buffer(), QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));
    EXPECT_TRUE(link->Send(kModeRead, true));
    EXPECT_FALSE(sim->waitForFrames(1, 100));
    EXPECT_EQ(sim->frameCount(), 0);
}

} // namespace
