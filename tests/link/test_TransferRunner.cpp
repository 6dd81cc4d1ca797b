// The transfer plans and their runner, without a widget: the frames of a
// send, the reads of a read-back and the connect of a connection check, in
// the device's order for each mode; what the runner reports; replies that
// come late or answer another command; cancel; a port that will not open.
#include "Kv4dSim.h"
#include "LinkFixture.h"
#include "link/LinkError.h"
#include "link/TransferPlan.h"
#include "link/TransferRunner.h"
#include "link/frmComm.h"
#include "model/DeviceMode.h"
#include "platform/serial/ByteChannel.h"
#include "screens/transfer/TransferFixture.h"
#include "support/FakeByteChannel.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <memory>

using linktest::frame;
using namespace transfertest;
using Judge = TransferPlan::Judge;

namespace {

QList<QByteArray> framesOf(const QList<TransferPlan::Step> &steps)
{
    QList<QByteArray> out;
    for (const TransferPlan::Step &s : steps)
        out << s.frame;
    return out;
}

QList<QByteArray> codesOf(const QList<TransferPlan::Step> &steps)
{
    QList<QByteArray> out;
    for (const TransferPlan::Step &s : steps)
        out << s.code;
    return out;
}

// The codes a plan of `mode` with `count` instruments and two list
// positions goes through; the end command last.
QList<QByteArray> expectedCodes(qint32 mode, int count, bool reading)
{
    const QByteArray common = mode == DeviceMode::Normal ? "00" : (mode == DeviceMode::SimpleRW ? "40" : "50");
    QList<QByteArray> out{"90", "92", common};
    for (int i = 1; i <= count; ++i)
        out << QByteArray::number(i).rightJustified(2, '0');
    if (mode == DeviceMode::SimpleRW)
        out << "41" << "41" << "42" << "42";
    if (mode == DeviceMode::SimpleRW || (!reading && mode == DeviceMode::Normal))
        out << "43";
    if (mode == DeviceMode::SimpleRW)
        out << "44";
    out << "91";
    return out;
}

// What a runner reported, in order: "started 90", "passed 90", ...
struct Recorder
{
    explicit Recorder(TransferRunner &r)
    {
        QObject::connect(&r, &TransferRunner::stepStarted, [this](const TransferRunner::Report &x) { add("started", x); });
        QObject::connect(&r, &TransferRunner::stepPassed, [this](const TransferRunner::Report &x) { add("passed", x); });
        QObject::connect(&r, &TransferRunner::stepFailed, [this](const TransferRunner::Report &x) { add("failed", x); });
        QObject::connect(&r, &TransferRunner::cancelled, [this](const TransferRunner::Report &x) { add("cancelled", x); });
    }
    void add(const char *what, const TransferRunner::Report &r)
    {
        events << QString::fromLatin1(what) + u' ' + QString::fromLatin1(r.step.code);
        last = r;
    }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QStringList events;
    TransferRunner::Report last;
};

class RunnerTest : public linktest::LinkTest
{
protected:
    RunnerTest() { EXPECT_TRUE(installData(home)); }
};

} // namespace

// ---- plans ----------------------------------------------------------------

struct PlanCase
{
    const char *name;
    qint32 mode;
};

void PrintTo(const PlanCase &c, std::ostream *os) { *os << c.name; }

class Plans : public RunnerTest, public ::testing::WithParamInterface<PlanCase>
{
};

TEST_P(Plans, SendAndReadBackFollowTheDevicesOrder)
{
    auto d = sampleConfig(GetParam().mode, 3);
    d->lMaxRWRegista = 2;

    const QList<TransferPlan::Step> send = TransferPlan::send().steps(*d);
    EXPECT_EQ(framesOf(send), sendFrames(*d));
    EXPECT_EQ(codesOf(send), expectedCodes(GetParam().mode, 3, false));
    for (const TransferPlan::Step &s : send) {
        EXPECT_EQ(s.judge, Judge::Status) << s.code.constData();
        EXPECT_FALSE(s.blockCheck) << s.code.constData();
    }

    for (bool noCheck : {false, true}) {
        const QList<TransferPlan::Step> read = TransferPlan::readBack(noCheck).steps(*d);
        ASSERT_EQ(codesOf(read), expectedCodes(GetParam().mode, 3, true));
        EXPECT_EQ(read.first().frame, d->MakeCMDConnect());
        EXPECT_EQ(read.last().frame, d->MakeCMDDisConnect());
        EXPECT_EQ(read.first().judge, Judge::Connect);
        EXPECT_EQ(read.last().judge, Judge::Exchange);
        for (int i = 0; i < read.size(); ++i) {
            const TransferPlan::Step &s = read.at(i);
            const bool ends = i == 0 || i == read.size() - 1;
            // Every reply but those to connect and end has its block check
            // tested, unless "/nocheck" was given.
            EXPECT_EQ(s.blockCheck, !ends && !noCheck) << s.code.constData();
            const bool normalized = s.judge == Judge::SetMode || s.judge == Judge::Device || s.judge == Judge::ProCon;
            EXPECT_EQ(s.normalize, normalized && noCheck) << s.code.constData();
        }
        EXPECT_EQ(read.at(3).instrument, 1);
        EXPECT_EQ(read.at(3).frame, d->MakeCMDDeviceRead(1));
        if (GetParam().mode == DeviceMode::SimpleRW) {
            EXPECT_EQ(read.at(7).listPosition, 2);
            EXPECT_EQ(read.at(7).frame, d->MakeCMDSimpleRead(0, 2));
            EXPECT_EQ(read.at(8).frame, d->MakeCMDSimpleRead(1, 1));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Plans,
                         ::testing::Values(PlanCase{"Normal", DeviceMode::Normal},
                                           PlanCase{"SimpleRW", DeviceMode::SimpleRW},
                                           PlanCase{"Compatible", DeviceMode::Compatible}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RunnerTest, AConnectionCheckIsTheConnectAlone)
{
    auto d = sampleConfig(DeviceMode::Normal, 3);
    const QList<TransferPlan::Step> check = TransferPlan::connectionCheck().steps(*d);
    ASSERT_EQ(check.size(), 1);
    EXPECT_EQ(check.first().frame, d->MakeCMDConnect());
    EXPECT_EQ(check.first().judge, Judge::Connect);
    EXPECT_FALSE(check.first().blockCheck);
}

// ---- over a pseudo-terminal, against the independent device ---------------

class DeviceRunnerTest : public RunnerTest
{
protected:
    void start(const QString &timeOutMs = "150")
    {
        sim = std::make_unique<Kv4dSim>();
        QString why;
        ASSERT_TRUE(sim->start(&why)) << why.toStdString();
        setComm("Port1", sim->slavePath());
        setComm("CommTimeOut(mSec)", timeOutMs);
        setComm("Retry", "3");
        link = std::make_unique<frmComm>();
    }
    ~DeviceRunnerTest() override
    {
        link.reset();
        sim.reset();
    }

    // Sends `sent` through a runner; false when it did not pass.
    bool sendToDevice(clsCommonData &sent)
    {
        TransferRunner runner(*link);
        const bool ok = runner.run(TransferPlan::send(), sent, 1);
        sim->clearFrames();
        return ok;
    }

    std::unique_ptr<Kv4dSim> sim;
    std::unique_ptr<frmComm> link;
};

class Modes : public DeviceRunnerTest, public ::testing::WithParamInterface<PlanCase>
{
};

TEST_P(Modes, ASendReachesTheDeviceWholeAndReadsBackTheSame)
{
    const qint32 mode = GetParam().mode;
    start();
    auto sent = sampleConfig(mode);
    const QList<QByteArray> expected = sendFrames(*sent);
    {
        TransferRunner runner(*link);
        Recorder rec(runner);
        ASSERT_TRUE(runner.run(TransferPlan::send(), *sent, 1)) << runner.errorString().toStdString();
        EXPECT_EQ(runner.outcome(), TransferRunner::Outcome::Passed);
        EXPECT_TRUE(runner.errorString().isEmpty());
        QList<QByteArray> got;
        for (const Kv4dSim::Frame &f : sim->frames()) {
            got << f.bytes;
            EXPECT_TRUE(f.checkOk) << f.bytes.constData();
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(rec.count("started"), expected.size());
        EXPECT_EQ(rec.count("passed"), expected.size());
        EXPECT_EQ(rec.events.first(), "started 90");
        EXPECT_EQ(rec.events.last(), "passed 91");
        EXPECT_FALSE(link->channel()->isOpen()) << "the port is closed after the run";
    }
    const QByteArray sentFile = savedFile(*sent, home, "sent");
    ASSERT_FALSE(sentFile.isEmpty());
    sim->clearFrames();

    // Read back into what the program held before: a Normal configuration
    // with register kinds of its own.
    gTrigRegKind = 0;
    gDataRegKind = 0;
    auto target = freshSettings(DeviceMode::Normal);
    TransferRunner runner(*link);
    ASSERT_TRUE(runner.run(TransferPlan::readBack(false), *target, 1)) << runner.errorString().toStdString();
    QList<QByteArray> codes;
    for (const Kv4dSim::Frame &f : sim->frames())
        codes << f.code;
    QList<QByteArray> want = expectedCodes(mode, 4, true);
    if (mode == DeviceMode::SimpleRW) {
        want.remove(7, 4);
        for (int list = 0; list < 2; ++list)
            for (int i = 0; i < 200; ++i)
                want.insert(7 + list * 200, list ? "42" : "41");
    }
    EXPECT_EQ(codes, want);
    EXPECT_EQ(target->DeviceMode(), mode);
    EXPECT_EQ(savedFile(*target, home, "read"), sentFile);
}

INSTANTIATE_TEST_SUITE_P(Pty, Modes,
                         ::testing::Values(PlanCase{"Normal", DeviceMode::Normal},
                                           PlanCase{"SimpleRW", DeviceMode::SimpleRW},
                                           PlanCase{"Compatible", DeviceMode::Compatible}),
                         [](const auto &info) { return std::string(info.param.name); });

// A reply the device sends after its command's time-out reaches the link
// while it waits for a later command; a device may also answer with another
// command's code. Neither may pass for the reply asked for.
struct StrayCase
{
    const char *name;
    bool reading;
    QByteArray code; // the command the fault is on
    Kv4dSim::Fault fault;
    bool ok;
    QByteArray failedAt; // the command the failure is reported against
    QString error;
};

void PrintTo(const StrayCase &c, std::ostream *os) { *os << c.name; }

class StrayReplies : public DeviceRunnerTest, public ::testing::WithParamInterface<StrayCase>
{
};

TEST_P(StrayReplies, AReplyCountsOnlyForTheCommandItAnswers)
{
    const StrayCase c = GetParam();
    start();
    auto sent = sampleConfig(DeviceMode::Normal);
    if (c.reading) {
        ASSERT_TRUE(sendToDevice(*sent));
    }
    const QByteArray sentFile = savedFile(*sent, home, "sent");
    sim->addFault(c.code, c.reading ? Kv4dSim::Dir::Read : Kv4dSim::Dir::Write, c.fault);

    auto target = c.reading ? freshSettings(DeviceMode::Compatible) : sampleConfig(DeviceMode::Normal);
    const QByteArray before = savedFile(*target, home, "before");
    TransferRunner runner(*link);
    const bool ok = runner.run(c.reading ? TransferPlan::readBack(false) : TransferPlan::send(), *target, 1);

    EXPECT_EQ(ok, c.ok) << runner.errorString().toStdString();
    if (!c.ok) {
        EXPECT_EQ(runner.outcome(), TransferRunner::Outcome::Failed);
        EXPECT_EQ(runner.lastReport().step.code, c.failedAt);
        EXPECT_EQ(runner.lastReport().error, c.error);
        // Nothing after the failed command.
        EXPECT_EQ(sim->sequence().last().left(2), c.failedAt);
    }
    if (c.reading) {
        // A good read-back brings back exactly what was sent; a failed one
        // leaves the settings as they were.
        EXPECT_EQ(savedFile(*target, home, "after"), c.ok ? sentFile : before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pty, StrayReplies,
    ::testing::Values(
        // The instrument 02 reply repeated ahead of 03's refusal: the refusal
        // is 03's, and nothing more is sent.
        StrayCase{"RefusalStaysWithItsCommand", false, "03", Kv4dSim::Fault::stale(3), false, "03", "3"},
        // The end command is never acknowledged; only the reply to 43 comes.
        StrayCase{"EndNeverAcknowledged", false, "91", Kv4dSim::Fault::stale(0), false, "91", "6"},
        // Instrument 02's reply again ahead of 03's: 03 is filled by its own.
        StrayCase{"LateReplyDuringARead", true, "03", Kv4dSim::Fault::stale(), true, "", ""},
        StrayCase{"ReadReplyNamesAnotherInstrument", true, "03", Kv4dSim::Fault::wrongEcho("02"), false, "03", "6"},
        // A read refused by the device: its own code, not a format error.
        StrayCase{"ReadRefusedByTheDevice", true, "02", Kv4dSim::Fault::status(7), false, "02", "7"}),
    [](const auto &info) { return std::string(info.param.name); });

// Replies that carry nothing to tell them apart (a list entry's write is
// answered with its code, direction and status only) can still be held to
// their own frame by counting: a frame sent twice may be answered twice. A
// reply that comes after its frame's time-out, or comes twice, must never
// become a later frame's reply, or a refusal would land on the wrong entry
// (or on none, and the run would pass with an entry missing).
struct OwedCase
{
    const char *name;
    bool reading;
    QByteArray code; // the command whose reply comes late (or twice)
    int entry;       // its list entry as sent (0..199), -1 for no list command
    Kv4dSim::Fault fault;
    QByteArray refusedCode; // the command the device refuses; empty: none
    int refusedEntry;       // its list entry as sent, -1 for no list command
};

void PrintTo(const OwedCase &c, std::ostream *os) { *os << c.name; }

class OwedReplies : public DeviceRunnerTest, public ::testing::WithParamInterface<OwedCase>
{
};

namespace {

// The data fields of a frame: after code and direction, before ETX.
QList<QByteArray> dataFields(const QByteArray &f)
{
    QList<QByteArray> parts = f.mid(1, f.indexOf('\x03') - 1).split(',');
    parts.removeLast(); // the empty text after the last ","
    return parts.mid(2);
}

// "41,1,0150" for a list frame, "03,1" for others: which frame it is.
QByteArray frameKey(const QByteArray &code, const QByteArray &dir, const QList<QByteArray> &fields)
{
    QByteArray key = code + ',' + dir;
    if ((code == "41" || code == "42") && !fields.isEmpty())
        key += ',' + fields.first();
    return key;
}

} // namespace

TEST_P(OwedReplies, ARefusalFailsTheRunAtItsOwnFrame)
{
    const OwedCase c = GetParam();
    start();
    sim->setReplyDelay(5);
    auto sent = sampleConfig(DeviceMode::SimpleRW);
    ASSERT_EQ(sent->lMaxRWRegista, 200);
    if (c.reading) {
        ASSERT_TRUE(sendToDevice(*sent));
    }
    const Kv4dSim::Dir dir = c.reading ? Kv4dSim::Dir::Read : Kv4dSim::Dir::Write;
    sim->addFault(c.code, dir, c.fault, 1, c.entry);
    if (!c.refusedCode.isEmpty())
        sim->addFault(c.refusedCode, dir, Kv4dSim::Fault::status(3), -1, c.refusedEntry);

    auto target = c.reading ? freshSettings(DeviceMode::Normal) : sampleConfig(DeviceMode::SimpleRW);
    const QByteArray before = savedFile(*target, home, "before");
    TransferRunner runner(*link);
    const bool ok = runner.run(c.reading ? TransferPlan::readBack(false) : TransferPlan::send(), *target, 1);

    const QList<Kv4dSim::Frame> frames = sim->frames();
    ASSERT_FALSE(frames.isEmpty());
    if (c.refusedCode.isEmpty()) {
        EXPECT_TRUE(ok) << runner.errorString().toStdString();
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(runner.outcome(), TransferRunner::Outcome::Failed);
        const TransferRunner::Report r = runner.lastReport();
        EXPECT_EQ(r.step.code, c.refusedCode) << runner.errorString().toStdString();
        EXPECT_EQ(r.step.listPosition, c.refusedEntry + 1);
        EXPECT_EQ(r.error, "3");
        // The refused frame is the last the device heard.
        const Kv4dSim::Frame &last = frames.last();
        QByteArray want = c.refusedCode + ',' + (c.reading ? "0" : "1");
        if (c.refusedEntry >= 0)
            want += ',' + QByteArray::number(c.refusedEntry).rightJustified(4, '0');
        EXPECT_EQ(frameKey(last.code, last.direction, last.fields), want);
    }

    if (c.reading) {
        // All or nothing: exactly what the device holds, or what was there.
        EXPECT_EQ(savedFile(*target, home, "after"), ok ? savedFile(*sent, home, "sent") : before);
        return;
    }
    // Every frame went out once more only where its reply was late, and the
    // device holds each frame it accepted exactly as sent; on success that
    // is every frame.
    QSet<QByteArray> heard;
    for (const Kv4dSim::Frame &f : frames)
        heard << frameKey(f.code, f.direction, f.fields);
    for (const QByteArray &f : sendFrames(*target)) {
        const QList<QByteArray> fields = dataFields(f);
        const QByteArray code = f.mid(1, 2);
        const QByteArray key = frameKey(code, "1", fields);
        if (!ok && !heard.contains(key))
            continue;
        if (code == "90" || code == "91")
            continue;
        if (!c.refusedCode.isEmpty() && frames.last().bytes == f)
            continue; // refused: not stored
        if (code == "41" || code == "42")
            EXPECT_EQ(sim->stored(code, fields.first().toInt()), fields.mid(1)) << key.constData();
        else
            EXPECT_EQ(sim->stored(code), fields) << key.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pty, OwedReplies,
    ::testing::Values(
        // Entry 121's reply comes after its time-out; the device refuses the
        // last entry of the list.
        OwedCase{"LateWriteListThenLastRefused", false, "41", 120, Kv4dSim::Fault::delay(250), "41", 199},
        OwedCase{"LateWriteListThenMiddleRefused", false, "41", 120, Kv4dSim::Fault::delay(250), "41", 170},
        // The last 42 meets 43: its refusal must not be dropped as 43's.
        OwedCase{"LateReadListThenLastRefused", false, "42", 120, Kv4dSim::Fault::delay(250), "42", 199},
        OwedCase{"LateReadListThenMiddleRefused", false, "42", 120, Kv4dSim::Fault::delay(250), "42", 170},
        OwedCase{"LateWriteListAlone", false, "41", 120, Kv4dSim::Fault::delay(250), "", -1},
        OwedCase{"DuplicatedReplyThenNextRefused", false, "41", 120, Kv4dSim::Fault::duplicate(), "41", 121},
        OwedCase{"LateInstrumentThenLastInstrumentRefused", false, "02", -1, Kv4dSim::Fault::delay(250), "04", -1},
        OwedCase{"LateInstrumentAlone", false, "02", -1, Kv4dSim::Fault::delay(250), "", -1},
        // The same faults on a read-back.
        OwedCase{"ReadBackLateWriteListThenLastRefused", true, "41", 120, Kv4dSim::Fault::delay(250), "41", 199},
        OwedCase{"ReadBackLateReadListThenMiddleRefused", true, "42", 120, Kv4dSim::Fault::delay(250), "42", 170},
        OwedCase{"ReadBackLateListAlone", true, "41", 120, Kv4dSim::Fault::delay(250), "", -1},
        OwedCase{"ReadBackDuplicatedReplyThenNextRefused", true, "41", 120, Kv4dSim::Fault::duplicate(), "41", 121},
        OwedCase{"ReadBackLateInstrumentThenLastRefused", true, "02", -1, Kv4dSim::Fault::delay(250), "04", -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeviceRunnerTest, AConnectionCheckKeepsTheVersionEvenWhenRefused)
{
    start();
    auto d = freshSettings(DeviceMode::Normal);
    d->mKV4Version.clear();
    {
        TransferRunner runner(*link);
        EXPECT_TRUE(runner.run(TransferPlan::connectionCheck(), *d, 1));
        EXPECT_EQ(d->mKV4Version, "200D");
        EXPECT_EQ(sim->sequence(), QList<QByteArray>{"90,1"});
        EXPECT_FALSE(link->channel()->isOpen());
    }
    sim->clearFrames();
    sim->setVersion("300A");
    sim->addFault("90", Kv4dSim::Dir::Write, Kv4dSim::Fault::replaceField(0, "5"));
    TransferRunner runner(*link);
    EXPECT_FALSE(runner.run(TransferPlan::connectionCheck(), *d, 1));
    EXPECT_EQ(d->mKV4Version, "300A");
    // A refused connect carries no error number of its own.
    EXPECT_EQ(runner.lastReport().error, QString());
    EXPECT_EQ(sim->frameCount(), 1);
}

// ---- on a scripted line ---------------------------------------------------

namespace {

// The device's "accepted" to a write: its code and direction, status 1.
QByteArray accepted(const QByteArray &request) { return frame(request.mid(1, request.indexOf(',', 4)) + "1,"); }

// A line on which every frame is answered at once as accepted.
FakeByteChannel *acceptingLine(frmComm &link)
{
    auto *fake = new FakeByteChannel;
    link.setChannel(fake);
    fake->onWrite = [fake](const QByteArray &request) { fake->feed(accepted(request)); };
    return fake;
}

} // namespace

TEST_F(RunnerTest, ACancelThatComesAsTheReplyCompletesStopsTheRun)
{
    setComm("CommTimeOut(mSec)", "2000");
    frmComm link;
    FakeByteChannel *fake = acceptingLine(link);
    // Runs right after the link has taken the reply to the second frame,
    // before the wait returns: a close request coming in just then.
    int replies = 0;
    QObject::connect(fake, &ByteChannel::readyRead, [&] {
        if (++replies == 2)
            link.Cancel = true;
    });
    auto d = sampleConfig(DeviceMode::Normal);
    TransferRunner runner(link);
    Recorder rec(runner);
    EXPECT_FALSE(runner.run(TransferPlan::send(), *d, 1));
    EXPECT_EQ(runner.outcome(), TransferRunner::Outcome::Cancelled);
    EXPECT_EQ(fake->writes.size(), 2) << "no frame after the cancel";
    EXPECT_EQ(rec.events.last(), "cancelled 92");
    EXPECT_EQ(runner.lastReport().error, "0");
    EXPECT_FALSE(fake->isOpen());
}

TEST_F(RunnerTest, CancelEndsTheWaitingExchange)
{
    setComm("CommTimeOut(mSec)", "5000");
    frmComm link;
    FakeByteChannel *fake = acceptingLine(link);
    auto d = sampleConfig(DeviceMode::Normal);
    TransferRunner runner(link);
    fake->onWrite = [&](const QByteArray &request) {
        if (fake->writes.size() < 3)
            fake->feed(accepted(request));
        else
            QTimer::singleShot(20, [&] { runner.cancel(); });
    };
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(runner.run(TransferPlan::send(), *d, 1));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(runner.outcome(), TransferRunner::Outcome::Cancelled);
    EXPECT_EQ(fake->writes.size(), 3);
    runner.cancel(); // no run: nothing
    EXPECT_FALSE(link.Cancel);

    // A cancel set before a run is not meant for it.
    fake->onWrite = [&](const QByteArray &request) { fake->feed(accepted(request)); };
    link.Cancel = true;
    EXPECT_TRUE(runner.run(TransferPlan::send(), *d, 1)) << runner.errorString().toStdString();
}

struct OpenCase
{
    const char *name;
    bool fake;          // a fake line that refuses to open, else a real port
    const char *device; // COM1's device
    const char *reason; // what the reason starts with
};

void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }

class PortFailure : public RunnerTest, public ::testing::WithParamInterface<OpenCase>
{
};

// Trying four times the time-out on a port that is not there could only end
// in error 6: the run ends at once, with the device and the system's reason.
TEST_P(PortFailure, APortThatCannotBeOpenedEndsTheRunAtOnce)
{
    const OpenCase c = GetParam();
    setComm("CommTimeOut(mSec)", "1000");
    setComm("Port1", c.device);
    frmComm link;
    FakeByteChannel *fake = nullptr;
    if (c.fake) {
        fake = new FakeByteChannel;
        fake->setOpenFailure("Permission denied");
        link.setChannel(fake);
    }
    auto d = sampleConfig(DeviceMode::Normal);
    TransferRunner runner(link);
    Recorder rec(runner);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(runner.run(TransferPlan::send(), *d, 1));
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_EQ(rec.events, QStringList{"failed 90"});
    const TransferRunner::Report r = runner.lastReport();
    EXPECT_EQ(r.error, QString::number(LinkError::TimeOut));
    EXPECT_TRUE(r.reason.startsWith(QString::fromLatin1(c.reason))) << r.reason.toStdString();
    EXPECT_TRUE(r.reply.isEmpty());
    EXPECT_TRUE(runner.errorString().contains(r.reason));
    EXPECT_EQ(link.errorString(), r.reason);
    if (fake) {
        EXPECT_TRUE(fake->writes.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PortFailure,
    ::testing::Values(OpenCase{"Refused", true, "/dev/ttyKV4D", "/dev/ttyKV4D: Permission denied"},
                      OpenCase{"Missing", false, "/nonexistent/ttyKV4D", "/nonexistent/ttyKV4D: "}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RunnerTest, TheBuiltInDeviceNeedsNoPort)
{
    gDummyMode = true;
    gDummyDelay = 0;
    setComm("Port1", "/nonexistent/ttyKV4D");
    frmComm link;
    auto d = sampleConfig(DeviceMode::SimpleRW);
    TransferRunner runner(link);
    EXPECT_TRUE(runner.run(TransferPlan::send(), *d, 1)) << runner.errorString().toStdString();
}
