// What the serial link relies on from any ByteChannel, checked on the real
// serial-port channel (over a pseudo-terminal) and on the test fake alike,
// so tests written against the fake hold for the port.
#include "platform/serial/SerialPortChannel.h"
#include "support/FakeByteChannel.h"
#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

// One channel and the far end that drives it.
struct Rig
{
    virtual ~Rig() = default;
    virtual ByteChannel &channel() = 0;
    virtual QString path() = 0;
    virtual void arrive(const QByteArray &bytes) = 0;  // the far end sends
    virtual QByteArray sent() = 0;                     // what the far end heard
    virtual void lose() = 0;                           // the far end goes away
};

struct PortRig : Rig
{
    PtyPair pty;
    SerialPortChannel ch;
    ByteChannel &channel() override { return ch; }
    QString path() override { return pty.slavePath(); }
    void arrive(const QByteArray &b) override
    {
        pty.writeMaster(b);
        pump(30);
    }
    QByteArray sent() override { return pty.readMaster(500); }
    void lose() override
    {
        pty.hangUp();
        pump(100);
    }
};

struct FakeRig : Rig
{
    FakeByteChannel ch;
    ByteChannel &channel() override { return ch; }
    QString path() override { return "/dev/fake0"; }
    void arrive(const QByteArray &b) override { ch.feed(b); }
    QByteArray sent() override
    {
        QByteArray all = ch.written();
        ch.writes.clear();
        return all;
    }
    void lose() override { ch.loseLine(); }
};

class ChannelContract : public ::testing::TestWithParam<bool>
{
protected:
    std::unique_ptr<Rig> make() const
    {
        if (GetParam())
            return std::make_unique<PortRig>();
        return std::make_unique<FakeRig>();
    }
};

TEST_P(ChannelContract, OpenWriteReadClose)
{
    auto rig = make();
    ByteChannel &ch = rig->channel();
    int ready = 0;
    QObject::connect(&ch, &ByteChannel::readyRead, &ch, [&] { ++ready; });

    EXPECT_FALSE(ch.isOpen());
    EXPECT_EQ(ch.write("x"), -1);
    ASSERT_TRUE(ch.open(rig->path(), "19200,E,7,1"));
    QString why;
    EXPECT_FALSE(ch.open(rig->path(), "19200,E,7,1", &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(ch.isOpen());

    EXPECT_EQ(ch.write("\x02" "91,1," "\x03" "6F\r\n"), 11);
    EXPECT_EQ(rig->sent(), QByteArray("\x02" "91,1," "\x03" "6F\r\n"));

    rig->arrive("ab");
    rig->arrive("c\r\n");
    EXPECT_GE(ready, 1);
    EXPECT_EQ(ch.readAll(), QByteArray("abc\r\n"));
    EXPECT_TRUE(ch.readAll().isEmpty());

    rig->arrive("unread");
    ch.close();
    EXPECT_FALSE(ch.isOpen());
    EXPECT_TRUE(ch.readAll().isEmpty());
    EXPECT_EQ(ch.write("x"), -1);
}

TEST_P(ChannelContract, LossClosesReportsOnceAndKeepsUnreadBytes)
{
    auto rig = make();
    ByteChannel &ch = rig->channel();
    int losses = 0;
    QObject::connect(&ch, &ByteChannel::lost, &ch, [&](const QString &why) {
        ++losses;
        EXPECT_FALSE(why.isEmpty());
    });
    ASSERT_TRUE(ch.open(rig->path(), "19200,E,7,1"));
    rig->arrive("tail");
    rig->lose();
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(ch.isOpen());
    EXPECT_EQ(ch.readAll(), QByteArray("tail"));
    EXPECT_EQ(ch.write("x"), -1);
    ch.close();
    EXPECT_EQ(losses, 1);
}

INSTANTIATE_TEST_SUITE_P(PortAndFake, ChannelContract, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "SerialPort" : "Fake"; });

TEST(FakeByteChannel, ScriptsRepliesAndOpenFailures)
{
    FakeByteChannel ch;
    ch.onWrite = [&](const QByteArray &b) {
        if (b.startsWith("\x02" "90"))
            ch.feedLater("\x02" "90,1,1,200D," "\x03" "45\r\n", 5);
    };
    QByteArray got;
    QObject::connect(&ch, &ByteChannel::readyRead, &ch, [&] { got += ch.readAll(); });
    ch.setRefusals({"parity refused"});
    ASSERT_TRUE(ch.open("/dev/fake0", "19200,E,7,1"));
    EXPECT_EQ(ch.refusedSettings(), QStringList{"parity refused"});
    EXPECT_EQ(ch.openedSettings, "19200,E,7,1");
    ch.write("\x02" "90,1," "\x03" "5F\r\n");
    EXPECT_TRUE(got.isEmpty());
    pump(50);
    EXPECT_EQ(got, QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));
    ch.close();

    ch.setOpenFailure("busy");
    QString why;
    EXPECT_FALSE(ch.open("/dev/fake0", "19200,E,7,1", &why));
    EXPECT_EQ(why, "busy");
    EXPECT_EQ(ch.openCount, 1);
    EXPECT_EQ(ch.closeCount, 1);
}

} // namespace
