#include "Kv4dSim.h"
#include "support/RawTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Fault = Kv4dSim::Fault;
using Dir = Kv4dSim::Dir;

// STX body ETX, check digits, CR LF. Written here once more, on purpose;
// the literal tables below hold it to known values.
QByteArray frameOf(const QByteArray &body)
{
    unsigned sum = 3;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    const char *hex = "0123456789ABCDEF";
    return "\x02" + body + "\x03" + hex[sum & 0xF] + hex[(sum >> 4) & 0xF] + "\r\n";
}

// The PC end: the slave side of the device's pseudo-terminal, raw.
class Pc
{
public:
    explicit Pc(const QString &path) : m_fd(testsupport::openRawTerminal(path)) {}
    ~Pc() { close(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool isOpen() const { return m_fd >= 0; }
    void send(const QByteArray &b) { ASSERT_EQ(::write(m_fd, b.constData(), b.size()), b.size()); }
    // Everything up to and including the first CR LF, or what came before
    // the time ran out. `hungUp` tells whether the line went away.
    QByteArray reply(int timeoutMs = 1000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_buf.contains("\r\n") && t.elapsed() < timeoutMs && poll1(5)) {
        }
        const qsizetype end = m_buf.indexOf("\r\n");
        QByteArray out;
        if (end < 0) {
            out.swap(m_buf);
        } else {
            out = m_buf.left(end + 2);
            m_buf.remove(0, end + 2);
        }
        return out;
    }
    // Everything that arrives within ms.
    QByteArray readFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && poll1(5)) {
        }
        QByteArray out;
        out.swap(m_buf);
        return out;
    }
    QByteArray exchange(const QByteArray &frame, int timeoutMs = 1000)
    {
        send(frame);
        return reply(timeoutMs);
    }
    bool hungUp = false;

private:
    // False once the line is gone.
    bool poll1(int ms)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) > 0) {
            char b[4096];
            const ssize_t n = ::read(m_fd, b, sizeof b);
            if (n > 0)
                m_buf.append(b, n);
            else if (n == 0 || (p.revents & POLLHUP)) {
                hungUp = true;
                return false;
            }
        }
        return true;
    }
    int m_fd = -1;
    QByteArray m_buf;
};

struct Running
{
    Running()
    {
        QString why;
        started = sim.start(&why);
        EXPECT_TRUE(started) << why.toStdString();
    }
    Kv4dSim sim;
    bool started = false;
};

TEST(Kv4dSim, AnswersConnectWithItsVersionAndRecordsTheFrame)
{
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    ASSERT_TRUE(pc.isOpen());

    const QByteArray connect("\x02" "90,1," "\x03" "5F\r\n");
    EXPECT_EQ(pc.exchange(connect), QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));
    ASSERT_EQ(r.sim.frameCount(), 1);
    const Kv4dSim::Frame f = r.sim.frames().at(0);
    EXPECT_EQ(f.bytes, connect);
    EXPECT_EQ(f.code, "90");
    EXPECT_EQ(f.direction, "1");
    EXPECT_TRUE(f.fields.isEmpty());
    EXPECT_TRUE(f.checkOk);
    EXPECT_EQ(f.reply, QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));

    r.sim.setVersion("");
    EXPECT_EQ(pc.exchange(connect), QByteArray("\x02" "90,1,1," "\x03" "25\r\n"));
    r.sim.setVersion("115 ");
    EXPECT_EQ(pc.exchange(connect), frameOf("90,1,1,115 ,"));
    EXPECT_EQ(r.sim.sequence(), (QList<QByteArray>{"90,1", "90,1", "90,1"}));
}

TEST(Kv4dSim, KnownFramesGetKnownReplies)
{
    // Check digits worked out by hand, independent of any code here.
    struct { const char *request; const char *reply; } cases[] = {
        {"\x02" "91,1," "\x03" "6F\r\n", "\x02" "91,1,1," "\x03" "35\r\n"},
        {"\x02" "92,1,0,0,0,0," "\x03" "76\r\n", "\x02" "92,1,1," "\x03" "45\r\n"},
        {"\x02" "00,1,01,06,00100,00200,00400,00500," "\x03" "78\r\n", "\x02" "00,1,1," "\x03" "94\r\n"},
        {"\x02" "44,1,1,00800,0,00810," "\x03" "6F\r\n", "\x02" "44,1,1," "\x03" "15\r\n"},
        {"\x02" "44,0," "\x03" "3F\r\n", "\x02" "44,0,1,00800,0,00810," "\x03" "5F\r\n"},
        {"\x02" "41,0,0000," "\x03" "CD\r\n", "\x02" "41,0,0000,00,00000," "\x03" "48\r\n"},
    };
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    for (const auto &c : cases)
        EXPECT_EQ(pc.exchange(c.request), QByteArray(c.reply)) << c.request + 1;
    // The test's own helper agrees with the worked values too.
    for (const auto &c : cases) {
        const QByteArray req(c.request);
        EXPECT_EQ(frameOf(req.mid(1, req.indexOf('\x03') - 1)), req);
    }
}

TEST(Kv4dSim, ReadsReturnWhatWasWritten)
{
    struct { QByteArray write; QByteArray read; QByteArray replyBody; } cases[] = {
        {"92,1,2,1,1,0,", "92,0,", "92,0,2,1,1,0,"},
        {"00,1,05,06,00100,00200,00400,00500,", "00,0,", "00,0,05,06,00100,00200,00400,00500,"},
        {"40,1,02,06,00100,00614,00814,", "40,0,", "40,0,02,06,00100,00614,00814,"},
        {"50,1,01,06,00490,00200,00400,", "50,0,", "50,0,01,06,00490,00200,00400,"},
        {"41,1,0004,03,40625,", "41,0,0004,", "41,0,0004,03,40625,"},
        {"42,1,0199,31,00001,", "42,0,0199,", "42,0,0199,31,00001,"},
        // The read reply of 43 carries the write-data address first.
        {"43,1,1,00200,00500,00400,", "43,0,", "43,0,1,00200,00400,00500,"},
        {"44,1,1,00800,0,00810,", "44,0,", "44,0,1,00800,0,00810,"},
        {"07,1,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,01,03,01,", "07,0,",
         "07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,01,03,01,"},
        // From a program that thinks the device old: no index fields, the
        // stored ones stay.
        {"08,1,00700,30101,06,00000,00,00000,00,00000,00,00000,00,00000,00,050,020,300,", "08,0,",
         "08,0,00700,30101,06,00000,00,00000,00,00000,00,00000,00,00000,00,050,020,300,01,01,01,"},
    };
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    for (const auto &c : cases) {
        const QByteArray code = c.write.left(2);
        EXPECT_EQ(pc.exchange(frameOf(c.write)), frameOf(code + ",1,1,")) << c.write.toStdString();
        EXPECT_EQ(pc.exchange(frameOf(c.read)), frameOf(c.replyBody)) << c.read.toStdString();
    }
    // The other entries and lists were not touched.
    EXPECT_EQ(pc.exchange(frameOf("41,0,0005,")), frameOf("41,0,0005,00,00000,"));
    EXPECT_EQ(pc.exchange(frameOf("42,0,0004,")), frameOf("42,0,0004,00,00000,"));
    EXPECT_EQ(r.sim.stored("41", 4), (QList<QByteArray>{"03", "40625"}));
    EXPECT_EQ(r.sim.stored("43"), (QList<QByteArray>{"1", "00200", "00500", "00400"}));
}

TEST(Kv4dSim, ReadsBeforeAnyWriteGiveDefaults)
{
    struct { QByteArray read; QByteArray replyBody; } cases[] = {
        {"92,0,", "92,0,0,0,0,0,"},
        {"00,0,", "00,0,01,00,00000,00000,00000,00000,"},
        {"40,0,", "40,0,01,00,00000,00000,00000,"},
        {"43,0,", "43,0,0,00000,00000,00000,"},
        {"31,0,", "31,0,00000,00000,00,00000,00,00000,00,00000,00,00000,00,00000,00,000,000,000,01,01,01,"},
    };
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    for (const auto &c : cases)
        EXPECT_EQ(pc.exchange(frameOf(c.read)), frameOf(c.replyBody)) << c.read.toStdString();
}

TEST(Kv4dSim, ProConReadOrderCanFollowTheWrite)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.setProConReadInWriteOrder(true);
    Pc pc(r.sim.slavePath());
    pc.exchange(frameOf("43,1,1,00200,00500,00400,"));
    EXPECT_EQ(pc.exchange(frameOf("43,0,")), frameOf("43,0,1,00200,00500,00400,"));
}

TEST(Kv4dSim, RefusesBadCommandsAndKeepsItsSettings)
{
    const QByteArray good = frameOf("92,1,1,0,0,0,");
    QByteArray lower = frameOf("90,1,");  // ...5F
    lower[lower.size() - 3] = 'f';
    QByteArray wrong = good;
    wrong[wrong.size() - 4] = wrong[wrong.size() - 4] == '0' ? '1' : '0';
    struct { const char *name; QByteArray request; QByteArray replyBody; } cases[] = {
        {"wrong check digits", wrong, "92,1,2,"},
        {"lower-case check digits", lower, "90,1,2,"},
        {"no ETX", QByteArray("\x02" "92,1,1,0,0,0,12\r\n"), "92,1,2,"},
        {"unknown code", frameOf("45,1,"), "45,1,4,"},
        {"code 32 is no instrument", frameOf("32,0,"), "32,0,4,"},
        {"bad direction", frameOf("92,2,"), "92,2,4,"},
        {"mode out of range", frameOf("92,1,3,0,0,0,"), "92,1,3,"},
        {"register kind out of range", frameOf("92,1,0,0,2,0,"), "92,1,3,"},
        {"leading zero on a plain field", frameOf("92,1,01,0,0,0,"), "92,1,4,"},
        {"field missing", frameOf("92,1,1,0,0,"), "92,1,4,"},
        {"no closing comma", frameOf("92,1,1,0,0,0"), "92,1,4,"},
        {"count 32", frameOf("00,1,32,06,00100,00200,00400,00500,"), "00,1,3,"},
        {"count 0", frameOf("40,1,00,06,00100,00614,00814,"), "40,1,3,"},
        {"address of four digits", frameOf("00,1,01,06,0100,00200,00400,00500,"), "00,1,4,"},
        {"entry 200", frameOf("41,1,0200,01,40625,"), "41,1,3,"},
        {"device 32 in a list", frameOf("42,1,0000,32,40625,"), "42,1,3,"},
        {"read of entry 200", frameOf("41,0,0200,"), "41,0,3,"},
        {"read without its entry", frameOf("41,0,"), "41,0,4,"},
        {"flag 2", frameOf("44,1,2,00800,0,00810,"), "44,1,3,"},
        {"instrument with 17 fields",
         frameOf("05,1,00600,30101,06,00000,00,00000,00,00000,00,00000,00,00000,00,050,020,300,01,"), "05,1,4,"},
        {"instrument index 00",
         frameOf("05,1,00600,30101,06,00000,00,00000,00,00000,00,00000,00,00000,00,050,020,300,00,01,01,"),
         "05,1,3,"},
        {"read with data", frameOf("92,0,1,"), "92,0,4,"},
        {"read of the connect command", frameOf("90,0,"), "90,0,4,"},
        {"connect with data", frameOf("90,1,1,"), "90,1,4,"},
        {"letters in a number", frameOf("43,1,1,002O0,00500,00400,"), "43,1,4,"},
    };
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    for (const auto &c : cases)
        EXPECT_EQ(pc.exchange(c.request), frameOf(c.replyBody)) << c.name;
    // None of them changed anything.
    EXPECT_EQ(pc.exchange(frameOf("92,0,")), frameOf("92,0,0,0,0,0,"));
    EXPECT_EQ(pc.exchange(frameOf("05,0,")), frameOf("05,0,00000,00000,00,00000,00,00000,00,00000,00,00000,00,00000,00,000,000,000,01,01,01,"));
    EXPECT_EQ(r.sim.stored("41", 0), (QList<QByteArray>{"00", "00000"}));
    EXPECT_EQ(r.sim.frames().at(0).checkOk, false);
    EXPECT_EQ(r.sim.frames().at(3).checkOk, true);
}

TEST(Kv4dSim, NoiseIsNotAnsweredAndNoiseBeforeAFrameIsPassedOver)
{
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    pc.send("garbage\r\n");
    EXPECT_TRUE(pc.readFor(100).isEmpty());
    EXPECT_EQ(pc.exchange("#~" + frameOf("91,1,")), frameOf("91,1,1,"));
    ASSERT_EQ(r.sim.frameCount(), 2);
    EXPECT_TRUE(r.sim.frames().at(0).code.isEmpty());
}

TEST(Kv4dSim, AssemblesSplitFramesAndAnswersBackToBackOnes)
{
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    const QByteArray f = frameOf("00,1,01,06,00100,00200,00400,00500,");
    pc.send(f.left(5));
    QThread::msleep(20);
    pc.send(f.mid(5, 20));
    QThread::msleep(20);
    pc.send(f.mid(25));
    EXPECT_EQ(pc.reply(), frameOf("00,1,1,"));
    pc.send(frameOf("91,1,") + frameOf("92,0,"));
    EXPECT_EQ(pc.reply(), frameOf("91,1,1,"));
    EXPECT_EQ(pc.reply(), frameOf("92,0,0,0,0,0,"));
    EXPECT_EQ(r.sim.sequence(), (QList<QByteArray>{"00,1", "91,1", "92,0"}));
}

TEST(Kv4dSim, ServesTheNextSessionAfterThePortWasClosed)
{
    Running r;
    ASSERT_TRUE(r.started);
    {
        Pc pc(r.sim.slavePath());
        EXPECT_EQ(pc.exchange(frameOf("92,1,2,0,0,0,")), frameOf("92,1,1,"));
    }
    Pc again(r.sim.slavePath());
    ASSERT_TRUE(again.isOpen());
    EXPECT_EQ(again.exchange(frameOf("92,0,")), frameOf("92,0,2,0,0,0,"));
}

TEST(Kv4dSim, ErrorStatusForOneInstrumentOnly)
{
    const QByteArray body = "00600,30101,06,00000,00,00000,00,00000,00,00000,00,00000,00,050,020,300,01,01,01,";
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.addFault("05", Dir::Write, Fault::status(3));
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("04,1," + body)), frameOf("04,1,1,"));
    EXPECT_EQ(pc.exchange(frameOf("05,1," + body)), frameOf("05,1,3,"));
    EXPECT_EQ(pc.exchange(frameOf("05,1," + body)), frameOf("05,1,3,"));
    EXPECT_EQ(pc.exchange(frameOf("05,0,")).mid(1, 10), QByteArray("05,0,00000"));  // refused: not stored
    EXPECT_EQ(r.sim.stored("04").at(0), "00600");
}

TEST(Kv4dSim, FaultsTable)
{
    const QByteArray req = frameOf("92,1,1,0,0,0,");
    const QByteArray ok = frameOf("92,1,1,");  // check "45"
    struct {
        const char *name;
        Fault fault;
        QByteArray want;  // what arrives within the wait
        bool stored;      // whether the write took effect
    } cases[] = {
        {"bad check", Fault::badCheck(), QByteArray("\x02" "92,1,1," "\x03" "54\r\n"), true},
        {"error status", Fault::status(5), frameOf("92,1,5,"), false},
        {"bytes after CR LF", Fault::trailing("\x02" "X"), ok + "\x02" "X", true},
        {"wrong echo", Fault::wrongEcho("07"), frameOf("07,1,1,"), true},
        {"too few fields", Fault::dropFields(1), frameOf("92,1,"), true},
        {"field replaced", Fault::replaceField(0, "9"), frameOf("92,1,9,"), true},
        {"drip-fed", Fault::drip(3, 10), ok, true},
        {"silent", Fault::silent(), QByteArray(), false},
        {"one-shot garbage", Fault::chatter("??##", 10, 1), QByteArray("??##"), false},
        {"duplicated", Fault::duplicate(), ok + ok, true},
        {"duplicated after a gap", Fault::duplicate(40), ok + ok, true},
    };
    for (const auto &c : cases) {
        Running r;
        ASSERT_TRUE(r.started);
        r.sim.addFault("92", Dir::Write, c.fault, 1);
        Pc pc(r.sim.slavePath());
        pc.send(req);
        EXPECT_EQ(pc.readFor(c.fault.kind == Fault::Kind::Drip ? 300 : 150), c.want) << c.name;
        // The rule was for once: the next exchange is normal.
        EXPECT_EQ(pc.exchange(frameOf("92,0,")), frameOf(c.stored ? "92,0,1,0,0,0," : "92,0,0,0,0,0,")) << c.name;
    }
}

TEST(Kv4dSim, LowerCaseCheckDigits)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.setStored("44", {"1", "00800", "0", "00810"});
    r.sim.addFault("44", Dir::Read, Fault::lowerCaseCheck());
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("44,0,")), QByteArray("\x02" "44,0,1,00800,0,00810," "\x03" "5f\r\n"));
}

TEST(Kv4dSim, FaultsMatchByCodeAndDirection)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.addFault("43", Dir::Read, Fault::status(1));
    r.sim.addFault("", Dir::Any, Fault::status(4), 1);
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("91,1,")), frameOf("91,1,4,"));  // the catch-all, once
    EXPECT_EQ(pc.exchange(frameOf("91,1,")), frameOf("91,1,1,"));
    EXPECT_EQ(pc.exchange(frameOf("43,1,1,00200,00500,00400,")), frameOf("43,1,1,"));
    EXPECT_EQ(pc.exchange(frameOf("43,0,")), frameOf("43,0,1,"));
    r.sim.clearFaults();
    EXPECT_EQ(pc.exchange(frameOf("43,0,")), frameOf("43,0,1,00200,00400,00500,"));
}

TEST(Kv4dSim, FaultsCanMatchOneListEntry)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.addFault("41", Dir::Write, Fault::status(3), -1, 199);
    r.sim.addFault("42", Dir::Read, Fault::status(7), 1, 5);
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("41,1,0198,01,00100,")), frameOf("41,1,1,"));
    EXPECT_EQ(pc.exchange(frameOf("41,1,0199,01,00100,")), frameOf("41,1,3,"));
    EXPECT_EQ(pc.exchange(frameOf("41,1,0199,01,00100,")), frameOf("41,1,3,"));
    EXPECT_EQ(r.sim.stored("41", 199), (QList<QByteArray>{"00", "00000"})) << "a refused entry is not stored";
    EXPECT_EQ(pc.exchange(frameOf("42,0,0004,")), frameOf("42,0,0004,00,00000,"));
    EXPECT_EQ(pc.exchange(frameOf("42,0,0005,")), frameOf("42,0,7,"));
    EXPECT_EQ(pc.exchange(frameOf("42,0,0005,")), frameOf("42,0,0005,00,00000,"));
    // No entry field at all: no entry rule matches.
    EXPECT_EQ(pc.exchange(frameOf("41,1,")), frameOf("41,1,4,"));
}

// At 19200 baud a character takes 10 bits, 1/1920 s: a command of 14
// characters and its reply keep the line busy for their characters' time,
// and the reply starts only when the command would have arrived.
TEST(Kv4dSim, PacesRepliesAtTheLineSpeed)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.setBaudRate(19200);
    Pc pc(r.sim.slavePath());
    const QByteArray req = frameOf("92,0,");
    const QByteArray want = frameOf("92,0,0,0,0,0,");
    QElapsedTimer t;
    t.start();
    pc.send(req);
    const QByteArray early = pc.readFor(int(req.size() * 1000 / 1920) - 2);
    EXPECT_TRUE(early.isEmpty()) << "the command is still on the wire";
    EXPECT_EQ(pc.reply(1000), want);
    const double wireMs = (req.size() + want.size()) * 1000.0 / 1920;
    EXPECT_GE(t.elapsed(), qint64(wireMs) - 1);
    EXPECT_LT(t.elapsed(), qint64(wireMs) + 30);
}

TEST(Kv4dSim, AnswersLate)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.setReplyDelay(120);
    r.sim.addFault("91", Dir::Write, Fault::delay(200));
    Pc pc(r.sim.slavePath());
    QElapsedTimer t;
    t.start();
    pc.send(frameOf("92,0,"));
    EXPECT_TRUE(pc.readFor(60).isEmpty());
    EXPECT_EQ(pc.reply(1000), frameOf("92,0,0,0,0,0,"));
    EXPECT_GE(t.elapsed(), 110);
    t.restart();
    EXPECT_EQ(pc.exchange(frameOf("91,1,"), 2000), frameOf("91,1,1,"));
    EXPECT_GE(t.elapsed(), 300);
}

TEST(Kv4dSim, ChattersWithoutCrLfUntilTheNextFrame)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.addFault("90", Dir::Write, Fault::chatter("\x15noise", 10), 1);
    Pc pc(r.sim.slavePath());
    pc.send(frameOf("90,1,"));
    const QByteArray heard = pc.readFor(200);
    EXPECT_GE(heard.count("\x15noise"), 5);
    EXPECT_FALSE(heard.contains('\r'));
    EXPECT_FALSE(heard.contains('\n'));
    // A new frame ends it; whatever chatter was already on its way may
    // still come first.
    pc.send(frameOf("91,1,"));
    QByteArray rest = pc.reply();
    EXPECT_TRUE(rest.endsWith(frameOf("91,1,1,"))) << rest.toStdString();
    EXPECT_TRUE(pc.readFor(100).isEmpty());
}

TEST(Kv4dSim, HangsUpAfterNFrames)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.hangUpAfter(3);
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("90,1,")), frameOf("90,1,1,200D,"));
    EXPECT_EQ(pc.exchange(frameOf("92,1,0,0,0,0,")), frameOf("92,1,1,"));
    pc.send(frameOf("00,1,01,06,00100,00200,00400,00500,"));
    EXPECT_TRUE(pc.reply(500).isEmpty());
    EXPECT_TRUE(pc.hungUp);
    EXPECT_TRUE(r.sim.isHungUp());
    EXPECT_EQ(r.sim.frameCount(), 3);
}

TEST(Kv4dSim, HangsUpOnACommandOrWhenTold)
{
    {
        Running r;
        ASSERT_TRUE(r.started);
        r.sim.addFault("02", Dir::Any, Fault::hangUp());
        Pc pc(r.sim.slavePath());
        EXPECT_EQ(pc.exchange(frameOf("01,0,")).left(5), QByteArray("\x02" "01,0"));
        pc.send(frameOf("02,0,"));
        EXPECT_TRUE(pc.reply(500).isEmpty());
        EXPECT_TRUE(pc.hungUp);
    }
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    r.sim.hangUp();
    EXPECT_TRUE(pc.readFor(100).isEmpty());
    EXPECT_TRUE(pc.hungUp);
}

TEST(Kv4dSim, WaitsForFramesWhileTheCallerSleeps)
{
    Running r;
    ASSERT_TRUE(r.started);
    Pc pc(r.sim.slavePath());
    EXPECT_FALSE(r.sim.waitForFrames(1, 30));
    pc.send(frameOf("90,1,") + frameOf("91,1,"));
    EXPECT_TRUE(r.sim.waitForFrames(2, 1000));
    r.sim.clearFrames();
    EXPECT_EQ(r.sim.frameCount(), 0);
}

TEST(Kv4dSim, StoredValuesCanBeSetForReads)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.setStored("92", {"5", "0", "0", "0"});
    r.sim.setStored("42", {"07", "12345"}, 10);
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("92,0,")), frameOf("92,0,5,0,0,0,"));
    EXPECT_EQ(pc.exchange(frameOf("42,0,0010,")), frameOf("42,0,0010,07,12345,"));
    r.sim.resetStore();
    EXPECT_EQ(pc.exchange(frameOf("92,0,")), frameOf("92,0,0,0,0,0,"));
    EXPECT_TRUE(r.sim.stored("99").isEmpty());
    EXPECT_TRUE(r.sim.stored("41", 200).isEmpty());
}

} // namespace

// What a reply that came too late for its own command looks like to the
// next one: the previous reply again, ahead of (or instead of) its own.
TEST(Kv4dSim, StaleRepliesRepeatThePreviousOne)
{
    Running r;
    ASSERT_TRUE(r.started);
    r.sim.addFault("92", Dir::Read, Fault::stale(), 1);
    r.sim.addFault("91", Dir::Write, Fault::stale(0), 1);
    r.sim.addFault("92", Dir::Write, Fault::stale(3), 1);
    Pc pc(r.sim.slavePath());
    EXPECT_EQ(pc.exchange(frameOf("90,1,")), frameOf("90,1,1,200D,"));
    pc.send(frameOf("92,0,"));
    EXPECT_EQ(pc.readFor(150), frameOf("90,1,1,200D,") + frameOf("92,0,0,0,0,0,"));
    pc.send(frameOf("91,1,"));
    EXPECT_EQ(pc.readFor(150), frameOf("92,0,0,0,0,0,"));
    // A refusal instead of the answer: nothing is stored.
    pc.send(frameOf("92,1,1,0,0,0,"));
    EXPECT_EQ(pc.readFor(150), frameOf("92,0,0,0,0,0,") + frameOf("92,1,3,"));
    EXPECT_EQ(pc.exchange(frameOf("92,0,")), frameOf("92,0,0,0,0,0,"));
    // Once each: then the device answers as usual.
    EXPECT_EQ(pc.exchange(frameOf("91,1,")), frameOf("91,1,1,"));
}
