// The serial link against a scripted line: attempts, time-outs, the end of
// a reply, the block check, cancel, a lost line, the bounds of the wait,
// and the port settings.
#include "LinkFixture.h"
#include "link/frmComm.h"
#include "platform/serial/PortMap.h"
#include "support/FakeByteChannel.h"

#include <QElapsedTimer>
#include <QTimer>
#include <optional>

using namespace linktest;

namespace {

const QByteArray kConnect = frame("90,1,");
const QByteArray kConnectReply = frame("90,1,1,200D,");

class FakeLinkTest : public LinkTest
{
protected:
    // Makes the link (after the INI is set up) on a fake line and opens it.
    void makeLink()
    {
        link.emplace();
        fake = new FakeByteChannel;
        link->setChannel(fake);
        link->OpenComm(1);
        ASSERT_TRUE(fake->isOpen());
    }

    // Answers attempt number `on` (1-based; 0: never) with `reply`, at once.
    void answerOnAttempt(int on, const QByteArray &reply)
    {
        fake->onWrite = [this, on, reply](const QByteArray &) {
            if (++m_attempts == on)
                fake->feed(reply);
        };
    }

    std::optional<frmComm> link;
    FakeByteChannel *fake = nullptr; // owned by the link
    int m_attempts = 0;
};

struct AttemptCase
{
    const char *name;
    const char *retry;
    int answerOn;
    int writes;
    bool ok;
    int code;
};

void PrintTo(const AttemptCase &c, std::ostream *os) { *os << c.name; }

class Attempts : public FakeLinkTest, public ::testing::WithParamInterface<AttemptCase>
{
};

TEST_P(Attempts, RetriesUpToRetryTimesAndLogsEveryAttempt)
{
    const AttemptCase c = GetParam();
    setComm("CommTimeOut(mSec)", "20");
    setComm("Retry", c.retry);
    makeLink();
    link->lLastErrCode = 99; // shows whether an attempt ran at all
    answerOnAttempt(c.answerOn, kConnectReply);

    QElapsedTimer t;
    t.start();
    EXPECT_EQ(link->Send(kConnect), c.ok);
    const qint64 ms = t.elapsed();

    EXPECT_EQ(fake->writes.size(), c.writes);
    for (const QByteArray &w : fake->writes)
        EXPECT_EQ(w, kConnect); // the same frame again, every time
    EXPECT_EQ(link->lLastErrCode, c.code);
    const int failed = c.writes - (c.ok ? 1 : 0);
    EXPECT_GE(ms, failed * 20 - 2);
    EXPECT_LT(ms, failed * 20 + 400);
    EXPECT_EQ(link->Buffer(), c.ok ? kConnectReply : QByteArray());
    EXPECT_FALSE(link->Transferring);

    EXPECT_EQ(countRecords("[N]:[S][STX]90,1,[ETX]5F[CR][LF]"), c.writes);
    EXPECT_EQ(countRecords("[E]:[R]RecvError:"), failed);
    EXPECT_EQ(countRecords("[N]:[R][STX]90,1,1,200D,[ETX]45[CR][LF]"), c.ok ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    FakeLine, Attempts,
    ::testing::Values(AttemptCase{"NoRetrySilent", "0", 0, 1, false, 6},
                      AttemptCase{"DefaultRetrySilent", "3", 0, 4, false, 6},
                      AttemptCase{"NegativeRetryNoAttempt", "-1", 0, 0, false, 99},
                      AttemptCase{"AnsweredOnThirdAttempt", "3", 3, 3, true, 0},
                      AttemptCase{"AnswerComesTooLate", "1", 3, 2, false, 6},
                      AttemptCase{"AnsweredAtOnce", "3", 1, 1, true, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeLinkTest, RetryMissingFromTheIniGivesFourAttempts)
{
    setComm("CommTimeOut(mSec)", "10");
    makeLink();
    EXPECT_EQ(link->lRetry, 3);
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_EQ(fake->writes.size(), 4);
}

struct DripCase
{
    const char *name;
    QList<int> gapsMs; // before each chunk after the first
    bool ok;
    int chunks;        // received before the end
};

void PrintTo(const DripCase &c, std::ostream *os) { *os << c.name; }

class Drip : public FakeLinkTest, public ::testing::WithParamInterface<DripCase>
{
};

// The time-out counts from the last bytes received, not from the start.
TEST_P(Drip, TimeOutCountsFromTheLastArrival)
{
    const DripCase c = GetParam();
    setComm("CommTimeOut(mSec)", "80");
    setComm("Retry", "0");
    makeLink();
    const QList<QByteArray> chunks = {kConnectReply.left(4), kConnectReply.mid(4, 6), kConnectReply.mid(10)};
    fake->onWrite = [&](const QByteArray &) {
        fake->feed(chunks[0]);
        int at = 0;
        for (int i = 0; i < c.gapsMs.size(); ++i) {
            at += c.gapsMs[i];
            fake->feedLater(chunks[i + 1], at);
        }
    };
    EXPECT_EQ(link->Send(kConnect), c.ok);
    QByteArray want;
    for (int i = 0; i < c.chunks; ++i)
        want += chunks[i];
    EXPECT_EQ(link->Buffer(), want);
    EXPECT_EQ(link->lLastErrCode, c.ok ? 0 : 6);
}

INSTANTIATE_TEST_SUITE_P(FakeLine, Drip,
                         ::testing::Values(DripCase{"ShortGapsLongerThanTimeOutInAll", {50, 50}, true, 3},
                                           DripCase{"SecondGapTooLong", {30, 200}, false, 2},
                                           DripCase{"FirstGapTooLong", {200, 10}, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ReplyCase
{
    const char *name;
    QByteArray reply;
    bool bcc;
    bool ok;
    int writes;
    int code;
};

void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.name; }

class ReplyEnd : public FakeLinkTest, public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(ReplyEnd, CrLfEndsTheReplyAndTheBlockCheckDecides)
{
    const ReplyCase c = GetParam();
    setComm("CommTimeOut(mSec)", "20");
    makeLink();
    fake->onWrite = [&](const QByteArray &) { fake->feed(c.reply); };
    EXPECT_EQ(link->Send(kConnect, c.bcc), c.ok);
    EXPECT_EQ(fake->writes.size(), c.writes);
    EXPECT_EQ(link->lLastErrCode, c.code);
    EXPECT_EQ(link->Buffer(), c.reply);
}

// A connect reply whose check digits hold letters ("CA"), written in lower
// case.
QByteArray lowerCaseCheck()
{
    const QByteArray f = frame("90,1,1,200DX,");
    return f.left(f.size() - 4) + f.right(4).toLower();
}
const QByteArray kLowerCase = lowerCaseCheck();

INSTANTIATE_TEST_SUITE_P(
    FakeLine, ReplyEnd,
    ::testing::Values(ReplyCase{"GoodCheck", kConnectReply, true, true, 1, 0},
                      ReplyCase{"TrailingBytesFailTheCheck", kConnectReply + "XY", true, false, 4, 2},
                      ReplyCase{"TrailingBytesKeptWithoutCheck", kConnectReply + "XY", false, true, 1, 0},
                      ReplyCase{"WrongDigits", QByteArray(kConnectReply).replace("45\r\n", "54\r\n"), true, false, 4, 2},
                      ReplyCase{"WrongDigitsWithoutCheck", QByteArray(kConnectReply).replace("45\r\n", "54\r\n"), false,
                                true, 1, 0},
                      ReplyCase{"LowerCaseDigits", kLowerCase, true, false, 4, 2},
                      ReplyCase{"CrLfAnywhereEndsTheWait", "no frame\r\nat all", false, true, 1, 0},
                      ReplyCase{"TwoFramesInOneArrival", kConnectReply + kConnectReply, true, false, 4, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeLinkTest, CheckBCCSetsCodeTwoOnlyWhenItFails)
{
    makeLink();
    link->lLastErrCode = 0;
    EXPECT_TRUE(link->CheckBCC(kConnectReply));
    EXPECT_EQ(link->lLastErrCode, 0);
    EXPECT_FALSE(link->CheckBCC(kConnectReply.left(kConnectReply.size() - 2)));
    EXPECT_EQ(link->lLastErrCode, 2);
}

TEST_F(FakeLinkTest, CancelEndsTheWaitWithoutErrorAndWithoutMoreAttempts)
{
    setComm("CommTimeOut(mSec)", "2000");
    makeLink();
    QTimer::singleShot(30, [&] { link->Cancel = true; });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_EQ(fake->writes.size(), 1);
    EXPECT_EQ(link->lLastErrCode, 0);
    EXPECT_TRUE(link->Cancel); // still visible to the caller
    EXPECT_FALSE(link->Transferring);
    EXPECT_EQ(countRecords("[E]:[R]RecvError:"), 1);
}

TEST_F(FakeLinkTest, ALostLineEndsTheExchangeAtOnceAndTheLinkOpensAgain)
{
    setComm("CommTimeOut(mSec)", "2000");
    makeLink();
    fake->onWrite = [&](const QByteArray &) { QTimer::singleShot(20, fake, [&] { fake->loseLine("unplugged"); }); };
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_EQ(fake->writes.size(), 1); // no attempts on a line that is gone
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_FALSE(fake->isOpen());
    EXPECT_EQ(countRecords("[E]:Port lost: unplugged"), 1);

    link->OpenComm(1);
    EXPECT_TRUE(fake->isOpen());
    EXPECT_EQ(fake->openCount, 2);
    fake->onWrite = [&](const QByteArray &) { fake->feed(kConnectReply); };
    EXPECT_TRUE(link->Send(kConnect));
    EXPECT_EQ(link->Buffer(), kConnectReply);
}

TEST_F(FakeLinkTest, ChatterWithoutCrLfIsCutOff)
{
    setComm("CommTimeOut(mSec)", "500");
    setComm("Retry", "0");
    makeLink();
    QTimer chatter;
    chatter.setInterval(2);
    QObject::connect(&chatter, &QTimer::timeout, [&] { fake->feed(QByteArray(100, 'Z')); });
    chatter.start();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_LT(t.elapsed(), 450); // ended by the cap, not by a time-out
    EXPECT_EQ(link->Buffer(), QByteArray(frmComm::kMaxReplyBytes, 'Z'));
    EXPECT_EQ(link->lLastErrCode, 6);
}

TEST_F(FakeLinkTest, ATrickleWithoutCrLfEndsAtTheAttemptLimit)
{
    setComm("CommTimeOut(mSec)", "60");
    setComm("Retry", "0");
    makeLink();
    QTimer trickle;
    trickle.setInterval(15);
    QObject::connect(&trickle, &QTimer::timeout, [&] { fake->feed("z"); });
    trickle.start();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    // Ten time-outs, but never below a second.
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 1600);
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_FALSE(link->Buffer().isEmpty());
}

struct ClampCase
{
    const char *name;
    const char *timeout;
};

void PrintTo(const ClampCase &c, std::ostream *os) { *os << c.name; }

class TimeOutClamp : public FakeLinkTest, public ::testing::WithParamInterface<ClampCase>
{
};

TEST_P(TimeOutClamp, ATimeOutOfZeroOrLessStillEndsEveryWait)
{
    setComm("CommTimeOut(mSec)", GetParam().timeout);
    makeLink();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_LT(t.elapsed(), 300);
    EXPECT_EQ(fake->writes.size(), 4);
    EXPECT_EQ(link->lLastErrCode, 6);
}

INSTANTIATE_TEST_SUITE_P(FakeLine, TimeOutClamp,
                         ::testing::Values(ClampCase{"Zero", "0"}, ClampCase{"Negative", "-5"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeLinkTest, ASecondSendDuringTheWaitIsRefusedAndTheFirstGoesOn)
{
    setComm("CommTimeOut(mSec)", "500");
    makeLink();
    fake->onWrite = [&](const QByteArray &) { fake->feedLater(kConnectReply, 60); };
    bool nested = true;
    qint64 nestedMs = -1;
    QTimer::singleShot(20, [&] {
        QElapsedTimer t;
        t.start();
        nested = link->Send(frame("91,1,"));
        nestedMs = t.elapsed();
    });
    EXPECT_TRUE(link->Send(kConnect));
    EXPECT_FALSE(nested);
    EXPECT_GE(nestedMs, 0);
    EXPECT_LT(nestedMs, 20);
    EXPECT_EQ(fake->writes, QList<QByteArray>{kConnect});
    EXPECT_EQ(link->Buffer(), kConnectReply);
    EXPECT_EQ(link->lLastErrCode, 0);
}

TEST_F(FakeLinkTest, AReplyArrivingAfterItsAttemptIsDropped)
{
    setComm("CommTimeOut(mSec)", "30");
    setComm("Retry", "0");
    makeLink();
    EXPECT_FALSE(link->Send(kConnect));
    fake->feed(kConnectReply); // late, while idle
    EXPECT_EQ(link->Buffer(), QByteArray());
    EXPECT_EQ(link->lLastErrCode, 6); // no time-out while idle changes it either

    // The next exchange gets its own reply only, not the stale one before it.
    const QByteArray modeReply = frame("92,0,0,0,0,0,");
    fake->onWrite = [&](const QByteArray &) { fake->feed(modeReply); };
    EXPECT_TRUE(link->Send(frame("92,0,")));
    EXPECT_EQ(link->Buffer(), modeReply);
}

struct EchoCase
{
    const char *name;
    QByteArray request;
    QByteArray arrival; // what the line brings after the request
    bool ok;
    QByteArray buffer;  // the reply taken (all that arrived from it on)
    int dropped;        // frames logged as dropped
};

void PrintTo(const EchoCase &c, std::ostream *os) { *os << c.name; }

class Echo : public FakeLinkTest, public ::testing::WithParamInterface<EchoCase>
{
};

// A reply that came too late for its own command, or answers another one,
// arrives while the link waits: it is dropped and the wait goes on.
TEST_P(Echo, OnlyAReplyThatEchoesTheRequestEndsTheWait)
{
    const EchoCase c = GetParam();
    setComm("CommTimeOut(mSec)", "40");
    setComm("Retry", "0");
    makeLink();
    fake->onWrite = [&](const QByteArray &) { fake->feed(c.arrival); };
    EXPECT_EQ(link->Send(c.request), c.ok);
    EXPECT_EQ(link->Buffer(), c.buffer);
    EXPECT_EQ(link->lLastErrCode, c.ok ? 0 : 6);
    EXPECT_EQ(countRecords("[E]:[R]Dropped:"), c.dropped);
}

const QByteArray kModeReply = frame("92,0,0,0,0,0,");
const QByteArray kEntry5 = frame("41,0,0005,02,30101,");

INSTANTIATE_TEST_SUITE_P(
    FakeLine, Echo,
    ::testing::Values(
        EchoCase{"OwnReply", frame("92,0,"), kModeReply, true, kModeReply, 0},
        EchoCase{"LateReplyBeforeItsOwn", frame("92,0,"), kConnectReply + kModeReply, true, kModeReply, 1},
        EchoCase{"TwoStrayReplies", frame("92,0,"), frame("91,1,1,") + kConnectReply + kModeReply, true, kModeReply,
                 2},
        EchoCase{"OnlyAnotherCommandsReply", frame("92,0,"), kConnectReply, false, QByteArray(), 1},
        EchoCase{"OtherDirection", frame("92,0,"), frame("92,1,1,"), false, QByteArray(), 1},
        EchoCase{"AnotherListEntry", frame("41,0,0005,"), frame("41,0,0004,02,30101,") + kEntry5, true, kEntry5, 1},
        EchoCase{"OtherList", frame("41,0,0005,"), frame("42,0,0005,02,30101,"), false, QByteArray(), 1},
        // A refused read carries the device's code, no entry index.
        EchoCase{"ListEntryRefused", frame("41,0,0005,"), frame("41,0,3,"), true, frame("41,0,3,"), 0},
        // Noise before the frame start is no other frame.
        EchoCase{"NoiseBeforeStx", frame("92,0,"), "#~" + kModeReply, true, "#~" + kModeReply, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Stray frames give the request no more time than its own time-out.
TEST_F(FakeLinkTest, StrayFramesDoNotExtendTheWait)
{
    setComm("CommTimeOut(mSec)", "60");
    setComm("Retry", "0");
    makeLink();
    QTimer stray;
    QObject::connect(&stray, &QTimer::timeout, [&] { fake->feed(kConnectReply); });
    stray.start(10);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link->Send(frame("92,0,")));
    EXPECT_LT(t.elapsed(), 400);
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_GE(countRecords("[E]:[R]Dropped:"), 2);
}

TEST_F(FakeLinkTest, NoTimeOutFiresWhileIdleAfterASuccess)
{
    setComm("CommTimeOut(mSec)", "20");
    makeLink();
    answerOnAttempt(1, kConnectReply);
    EXPECT_TRUE(link->Send(kConnect));
    pumpUntil([] { return false; }, 60);
    EXPECT_EQ(link->lLastErrCode, 0);
    EXPECT_FALSE(link->Transferring);
}

TEST_F(FakeLinkTest, ANeverOpenedPortTimesOutWithoutWriting)
{
    setComm("CommTimeOut(mSec)", "10");
    link.emplace();
    fake = new FakeByteChannel;
    link->setChannel(fake);
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_TRUE(fake->writes.isEmpty());
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_EQ(countRecords("[N]:[S]"), 4);
}

struct SettingsCase
{
    const char *name;
    QList<std::pair<QString, QString>> ini;
    qint32 timeOut;
    qint32 retry;
    QString settings;
};

void PrintTo(const SettingsCase &c, std::ostream *os) { *os << c.name; }

class LoadSettings : public LinkTest, public ::testing::WithParamInterface<SettingsCase>
{
};

TEST_P(LoadSettings, ReadsTheCommSectionWithItsDefaults)
{
    const SettingsCase c = GetParam();
    for (const auto &[k, v] : c.ini)
        setComm(k, v);
    frmComm link;
    auto *fake = new FakeByteChannel;
    link.setChannel(fake);
    EXPECT_EQ(link.lTimeOut, c.timeOut);
    EXPECT_EQ(link.lRetry, c.retry);
    link.OpenComm(2);
    EXPECT_EQ(fake->openedSettings, c.settings);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramIni, LoadSettings,
    ::testing::Values(SettingsCase{"Defaults", {}, 1000, 3, "19200,E,7,1"},
                      SettingsCase{"FromTheIni",
                                   {{"CommTimeOut(mSec)", "250"}, {"Retry", "0"}, {"Settings", "9600,N,8,1"}},
                                   250,
                                   0,
                                   "9600,N,8,1"},
                      SettingsCase{"NotNumbersKeepTheDefaults",
                                   {{"CommTimeOut(mSec)", "soon"}, {"Retry", "often"}},
                                   1000,
                                   3,
                                   "19200,E,7,1"},
                      SettingsCase{"KeyNamesWithoutRegardToCase", {{"commtimeout(msec)", "40"}, {"RETRY", "1"}}, 40, 1,
                                   "19200,E,7,1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkTest, FirstStartWritesTheCommDefaultsIntoTheProgramIni)
{
    {
        frmComm link;
    }
    QFile f(programIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[COMM]\r\nCommTimeOut(mSec)=1000\r\nRetry=3\r\nSettings=19200,E,7,1\r\n"));
}

TEST_F(LinkTest, SimulatedModeTakesTheDelayAsItsTimeOut)
{
    setComm("CommTimeOut(mSec)", "250");
    gDummyMode = true;
    gDummyDelay = 25;
    frmComm link;
    EXPECT_EQ(link.lTimeOut, 25);
}

TEST_F(FakeLinkTest, PortNumbersMapThroughTheIniElseTheMachinesDevices)
{
    setComm("Port3", "/tmp/kv4d-line");
    setComm("Port4", "ttyUSB7");
    link.emplace();
    fake = new FakeByteChannel;
    link->setChannel(fake);

    const QList<std::pair<int, QString>> cases = {
        {3, "/tmp/kv4d-line"}, {4, "/dev/ttyUSB7"}, {5, PortMap().devicePath(5)}, {16, PortMap().devicePath(16)}};
    for (const auto &[n, path] : cases) {
        link->OpenComm(n);
        EXPECT_TRUE(fake->isOpen()) << n;
        EXPECT_EQ(fake->openedPath, path) << n;
        EXPECT_EQ(link->mlCommPort, n);
        link->CloseComm();
        EXPECT_FALSE(fake->isOpen());
    }
}

TEST_F(FakeLinkTest, OpenCommOnAnOpenPortKeepsItsNumber)
{
    makeLink();
    link->OpenComm(7);
    EXPECT_EQ(link->mlCommPort, 1);
    EXPECT_EQ(fake->openCount, 1);
    link->CloseComm();
    link->CloseComm(); // closed already: nothing
    EXPECT_EQ(fake->closeCount, 1);
}

TEST_F(FakeLinkTest, APortThatCannotOpenIsLoggedAndShowsAsTimeOuts)
{
    setComm("CommTimeOut(mSec)", "10");
    setComm("Retry", "0");
    link.emplace();
    fake = new FakeByteChannel;
    fake->setOpenFailure("device busy");
    link->setChannel(fake);
    link->OpenComm(2);
    EXPECT_FALSE(fake->isOpen());
    EXPECT_EQ(link->mlCommPort, 2);
    EXPECT_EQ(countRecords("[E]:OpenComm: device busy"), 1);
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_EQ(link->lLastErrCode, 6);

    // Numbers outside COM1..COM16 have no device at all.
    fake->setOpenFailure(QString());
    for (int n : {0, 17, -1}) {
        link->OpenComm(n);
        EXPECT_FALSE(fake->isOpen()) << n;
        EXPECT_EQ(link->mlCommPort, n);
    }
    EXPECT_EQ(fake->openCount, 0);
}

TEST_F(FakeLinkTest, RefusedSettingsAreLoggedAndThePortIsUsed)
{
    link.emplace();
    fake = new FakeByteChannel;
    fake->setRefusals({"pts/9: refused 19200,E,7,1; using 19200,N,8,1"});
    link->setChannel(fake);
    link->OpenComm(1);
    EXPECT_TRUE(fake->isOpen());
    EXPECT_EQ(countRecords("[N]:OpenComm: pts/9: refused 19200,E,7,1; using 19200,N,8,1"), 1);
}

} // namespace

// The wait sleeps until something happens: a silent line costs the one
// time-out, not a wake-up every few milliseconds.
TEST_F(FakeLinkTest, TheWaitWakesOnlyForBytesAndItsTimeOut)
{
    setComm("CommTimeOut(mSec)", "300");
    setComm("Retry", "0");
    makeLink();
    struct TimerCount : QObject
    {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            n += e->type() == QEvent::Timer ? 1 : 0;
            return false;
        }
    } timers;
    QCoreApplication::instance()->installEventFilter(&timers);
    EXPECT_FALSE(link->Send(kConnect));
    EXPECT_EQ(link->lLastErrCode, 6);
    EXPECT_LE(timers.n, 2);

    // A reply in three pieces: three wake-ups for the bytes, none between.
    timers.n = 0;
    fake->onWrite = [this](const QByteArray &) {
        for (int i = 0; i < 3; ++i)
            QTimer::singleShot(40 * (i + 1), fake, [this, i] { fake->feed(kConnectReply.mid(i * 6, i == 2 ? -1 : 6)); });
    };
    EXPECT_TRUE(link->Send(kConnect));
    EXPECT_LE(timers.n, 3 + 2) << "the three pieces' own timers, and at most two of the link's";
    QCoreApplication::instance()->removeEventFilter(&timers);
}

// A frame sent again after a time-out may still be answered twice; the
// second answer belongs to it and not to the next frame, whose reply looks
// the same (list-entry writes carry no entry number in their replies).
struct RepeatedFrameCase
{
    const char *name;
    int lateMs;        // the first attempt's reply comes this late (-1: never)
    QByteArray second; // what the device answers the next frame
    bool secondOk;
    int droppedRecords;
};

void PrintTo(const RepeatedFrameCase &c, std::ostream *os) { *os << c.name; }

class OwedReply : public FakeLinkTest, public ::testing::WithParamInterface<RepeatedFrameCase>
{
};

TEST_P(OwedReply, IsConsumedBeforeTheNextFrameGoesOut)
{
    const RepeatedFrameCase c = GetParam();
    setComm("CommTimeOut(mSec)", "150");
    setComm("Retry", "3");
    makeLink();
    const QByteArray entry1 = frame("41,1,0000,01,00100,");
    const QByteArray entry2 = frame("41,1,0001,01,00200,");
    const QByteArray accepted = frame("41,1,1,");
    QElapsedTimer clock;
    clock.start();
    qint64 lateAt = -1;
    qint64 secondSentAt = -1;
    int writes = 0;
    fake->onWrite = [&](const QByteArray &) {
        ++writes;
        if (writes == 1) {
            // Silent until after the time-out, then the late answer.
            if (c.lateMs >= 0)
                QTimer::singleShot(c.lateMs, fake, [&] {
                    lateAt = clock.elapsed();
                    fake->feed(accepted);
                });
        } else if (writes == 2) {
            fake->feed(accepted); // the repeated frame, answered at once
        } else {
            secondSentAt = clock.elapsed();
            fake->feed(c.second);
        }
    };
    ASSERT_TRUE(link->Send(entry1));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(link->Send(entry2), c.secondOk);
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(link->Buffer(), c.second) << "the next frame's own reply";
    if (c.lateMs >= 0) {
        EXPECT_GE(lateAt, 0);
        EXPECT_GE(secondSentAt, lateAt) << "sent only once the owed reply was in";
        EXPECT_LT(secondSentAt - lateAt, 100) << "and at once then";
    } else {
        // Nothing came: sent after the line was quiet for the time-out.
        EXPECT_GE(secondSentAt, 150 + 150);
    }
    EXPECT_EQ(countRecords("[E]:[R]Dropped:"), c.droppedRecords);
}

INSTANTIATE_TEST_SUITE_P(
    Fake, OwedReply,
    ::testing::Values(RepeatedFrameCase{"LateAcceptedThenRefusal", 250, frame("41,1,3,"), true, 1},
                      RepeatedFrameCase{"LateThenAccepted", 250, frame("41,1,1,"), true, 1},
                      RepeatedFrameCase{"NeverComes", -1, frame("41,1,1,"), true, 0}),
    [](const auto &info) { return std::string(info.param.name); });
