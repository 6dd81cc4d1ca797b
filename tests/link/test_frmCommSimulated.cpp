// The built-in simulated device ("/dm"): canned replies per command, its
// delay, the mode and version it reports, and no byte on the port.
#include "LinkFixture.h"
#include "link/frmComm.h"
#include "support/FakeByteChannel.h"

#include <optional>

using namespace linktest;

namespace {

class SimulatedTest : public LinkTest
{
protected:
    // The switches first: the link reads them when it is made.
    void makeLink(qint32 delayMs = 1)
    {
        gDummyMode = true;
        gDummyDelay = delayMs;
        link.emplace();
        fake = new FakeByteChannel;
        link->setChannel(fake);
        link->OpenComm(1);
    }

    std::optional<frmComm> link;
    FakeByteChannel *fake = nullptr; // owned by the link
};

struct CannedCase
{
    const char *name;
    QByteArray request;             // body between STX and ETX
    std::optional<QByteArray> reply; // body between STX and ETX; none: no reply
};

void PrintTo(const CannedCase &c, std::ostream *os) { *os << c.name; }

class Canned : public SimulatedTest, public ::testing::WithParamInterface<CannedCase>
{
};

TEST_P(Canned, EachCommandGetsItsReply)
{
    const CannedCase c = GetParam();
    makeLink();
    // The block check is asked for wherever there is a reply to check.
    EXPECT_TRUE(link->Send(frame(c.request), c.reply.has_value()));
    EXPECT_EQ(link->Buffer(), c.reply ? frame(*c.reply) : QByteArray());
    EXPECT_EQ(link->lLastErrCode, 0);
    EXPECT_TRUE(fake->writes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedDevice, Canned,
    ::testing::Values(
        CannedCase{"Connect", "90,1,", "90,1,1,200D,"},
        CannedCase{"ConnectReadHasNoReply", "90,0,", std::nullopt},
        CannedCase{"End", "91,1,", "91,1,1,"},
        CannedCase{"ModeWrite", "92,1,0,0,0,0,", "92,1,1,"},
        CannedCase{"ModeRead", "92,0,", "92,0,0,0,0,0,"},
        CannedCase{"NormalCommonWrite", "00,1,01,06,00100,00200,00400,00500,", "00,1,1,"},
        CannedCase{"NormalCommonRead", "00,0,", "00,0, 2,99,  123,  234,  345,  456,"},
        CannedCase{"SimpleCommonRead", "40,0,", "40,0,2,3,4,5,6,"},
        CannedCase{"CompatibleCommonRead", "50,0,", "50,0,2,3,4,5,6,"},
        CannedCase{"WriteListRead", "41,0,0004,", "41,0,0004,1,40625,"},
        CannedCase{"ReadListRead", "42,0,0199,", "42,0,0199,1,40625,"},
        CannedCase{"ListWrite", "42,1,0003,01,40001,", "42,1,1,"},
        CannedCase{"ProConRead", "43,0,", "43,0,1,3,4,5,"},
        CannedCase{"CompCodeRead", "44,0,", "44,0,1,3,4,5,"},
        CannedCase{"InstrumentReadEchoesTheCodeAsSent", "07,0,",
                   "07,0,    3,    4, 5,    6, 7,8,9,10,11,12,13,14,15,16,17,18,1,2,3,"},
        CannedCase{"LastInstrumentRead", "31,0,",
                   "31,0,    3,    4, 5,    6, 7,8,9,10,11,12,13,14,15,16,17,18,1,2,3,"},
        CannedCase{"InstrumentWrite", "01,1,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,",
                   "01,1,1,"},
        CannedCase{"UnknownCodeRead", "55,0,", "55,0,1,"},
        // A list read without its index field still gets an answer.
        CannedCase{"ListReadWithoutIndex", "41,0", "41,0,,1,40625,"},
        // Text that is no command at all reads as code 0, which is answered.
        CannedCase{"NotAFrame", "hello,", "hello,0, 2,99,  123,  234,  345,  456,"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SimulatedTest, RepliesAreByteExact)
{
    makeLink();
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {frame("90,1,"), QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n")},
        {frame("91,1,"), QByteArray("\x02" "91,1,1," "\x03" "35\r\n")},
        {frame("01,0,"),
         QByteArray("\x02" "01,0,    3,    4, 5,    6, 7,8,9,10,11,12,13,14,15,16,17,18,1,2,3," "\x03" "D8\r\n")},
    };
    for (const auto &[request, reply] : cases) {
        EXPECT_TRUE(link->Send(request));
        EXPECT_EQ(link->Buffer(), reply);
    }
}

TEST_F(SimulatedTest, ReportsTheModeAndVersionOfTheStartSwitches)
{
    gDummyNo = 2;
    gDummyVersion = "115 ";
    makeLink();
    EXPECT_TRUE(link->Send(frame("92,0,")));
    EXPECT_EQ(link->Buffer(), frame("92,0,2,0,0,0,"));
    EXPECT_TRUE(link->Send(frame("90,1,")));
    EXPECT_EQ(link->Buffer(), frame("90,1,1,115 ,"));

    // An out-of-range mode is reported as it is; judging it is the reader's job.
    gDummyNo = 5;
    EXPECT_TRUE(link->Send(frame("92,0,")));
    EXPECT_EQ(link->Buffer(), frame("92,0,5,0,0,0,"));
}

struct DelayCase
{
    const char *name;
    qint32 delay;
    qint64 atLeastMs;
    qint64 belowMs;
};

void PrintTo(const DelayCase &c, std::ostream *os) { *os << c.name; }

class Delay : public SimulatedTest, public ::testing::WithParamInterface<DelayCase>
{
};

TEST_P(Delay, TheReplyComesAfterTheDelay)
{
    const DelayCase c = GetParam();
    makeLink(c.delay);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(link->Send(frame("91,1,")));
    EXPECT_GE(t.elapsed(), c.atLeastMs);
    EXPECT_LT(t.elapsed(), c.belowMs);
    EXPECT_EQ(fake->writes.size(), 0);
}

INSTANTIATE_TEST_SUITE_P(SimulatedDevice, Delay,
                         ::testing::Values(DelayCase{"Default", 10, 9, 200}, DelayCase{"Long", 120, 118, 400},
                                           DelayCase{"Zero", 0, 0, 100}, DelayCase{"Negative", -3, 0, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SimulatedTest, AnswersWithoutAnOpenPortAndLogsLikeARealExchange)
{
    gDummyMode = true;
    gDummyDelay = 1;
    frmComm link;
    auto *fake = new FakeByteChannel;
    link.setChannel(fake);
    EXPECT_TRUE(link.Send(frame("91,1,")));
    EXPECT_EQ(link.Buffer(), frame("91,1,1,"));
    EXPECT_EQ(fake->openCount, 0);
    EXPECT_EQ(countRecords("[N]:[S][STX]91,1,[ETX]6F[CR][LF]"), 1);
    EXPECT_EQ(countRecords("[N]:[R][STX]91,1,1,[ETX]35[CR][LF]"), 1);
    EXPECT_EQ(countRecords("[E]:"), 0);
}

} // namespace
