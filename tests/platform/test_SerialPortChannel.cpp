#include "platform/serial/SerialPortChannel.h"
#include "support/EventWait.h"
#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const char kSettings[] = "19200,E,7,1";

using testsupport::pumpUntil;

// Collects what the channel receives and how often the line was lost.
struct Listener
{
    explicit Listener(ByteChannel &c)
    {
        QObject::connect(&c, &ByteChannel::readyRead, &c, [this, &c] { got += c.readAll(); });
        QObject::connect(&c, &ByteChannel::lost, &c, [this](const QString &why) {
            ++losses;
            reason = why;
        });
    }
    QByteArray got;
    int losses = 0;
    QString reason;
};

TEST(SerialPortChannel, OpensAPtyWithTheDeviceSettings)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen()) << pty.error().toStdString();
    SerialPortChannel ch;
    QString why;
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings, &why)) << why.toStdString();
    EXPECT_TRUE(ch.isOpen());
    // Applied before opening, so the pty takes them without complaint.
    EXPECT_TRUE(ch.refusedSettings().isEmpty()) << ch.refusedSettings().join('\n').toStdString();
}

TEST(SerialPortChannel, BytesRoundTripBothWays)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialPortChannel ch;
    Listener l(ch);
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));

    const QByteArray frame("\x02" "90,1," "\x03" "5F\r\n");
    ASSERT_EQ(ch.write(frame), frame.size());
    EXPECT_EQ(pty.readMasterUntil("\r\n", 1000), frame);

    const QByteArray reply("\x02" "90,1,1,200D," "\x03" "45\r\n");
    ASSERT_TRUE(pty.writeMaster(reply));
    EXPECT_TRUE(pumpUntil([&] { return l.got.size() >= reply.size(); }, 1000));
    EXPECT_EQ(l.got, reply);

    // A block larger than one read, every byte value (a pty keeps 8 bits).
    QByteArray big;
    for (int i = 0; i < 3000; ++i)
        big.append(static_cast<char>(i % 256));
    l.got.clear();
    ASSERT_TRUE(pty.writeMaster(big));
    EXPECT_TRUE(pumpUntil([&] { return l.got.size() >= big.size(); }, 2000));
    EXPECT_EQ(l.got, big);
    ASSERT_EQ(ch.write(big), big.size());
    QByteArray back;
    QElapsedTimer t;
    t.start();
    while (back.size() < big.size() && t.elapsed() < 2000)
        back += pty.readMaster(50);
    EXPECT_EQ(back, big);
    EXPECT_EQ(l.losses, 0);
}

TEST(SerialPortChannel, WhatTheLineCannotTakeAtOnceFollowsInOrder)
{
    // Far more than the line holds while nobody reads the other end: the
    // first write is taken only in part, the rest and a second write queue
    // behind it and go out in the order written, nothing lost or doubled,
    // and a full line is not taken for a device gone.
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialPortChannel ch;
    Listener l(ch);
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));
    QByteArray first, second;
    for (int i = 0; i < 200000; ++i)
        first.append(char('a' + i % 26));
    for (int i = 0; i < 5000; ++i)
        second.append(char('0' + i % 10));
    ASSERT_EQ(ch.write(first), first.size());
    ASSERT_EQ(ch.write(second), second.size());
    QByteArray back;
    QElapsedTimer t;
    t.start();
    while (back.size() < first.size() + second.size() && t.elapsed() < 10000)
        back += pty.readMaster(50);
    ASSERT_EQ(back.size(), first.size() + second.size());
    EXPECT_TRUE(back == first + second);
    EXPECT_EQ(l.losses, 0);
}

TEST(SerialPortChannel, HangUpIsReportedAtOnceAndClosesTheChannel)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialPortChannel ch;
    Listener l(ch);
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));

    QElapsedTimer t;
    t.start();
    pty.hangUp();
    ASSERT_TRUE(pumpUntil([&] { return l.losses > 0; }, 2000));
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_FALSE(ch.isOpen());
    EXPECT_FALSE(l.reason.isEmpty());
    EXPECT_EQ(ch.write("x"), -1);
    // Reported once, not in a loop.
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(l.losses, 1);
}

// Bytes the channel has received but the caller has not read yet when the
// line goes away are still handed out once.
TEST(SerialPortChannel, UnreadBytesSurviveALoss)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialPortChannel ch;
    int ready = 0;
    int losses = 0;
    QObject::connect(&ch, &ByteChannel::readyRead, &ch, [&] { ++ready; });
    QObject::connect(&ch, &ByteChannel::lost, &ch, [&] { ++losses; });
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));
    ASSERT_TRUE(pty.writeMaster("last words\r\n"));
    ASSERT_TRUE(pumpUntil([&] { return ready > 0; }, 1000));
    pty.hangUp();
    ASSERT_TRUE(pumpUntil([&] { return losses > 0; }, 2000));
    EXPECT_EQ(ch.readAll(), QByteArray("last words\r\n"));
    EXPECT_TRUE(ch.readAll().isEmpty());
}

TEST(SerialPortChannel, ReopensAfterCloseAndAfterALoss)
{
    SerialPortChannel ch;
    Listener l(ch);
    {
        PtyPair pty;
        ASSERT_TRUE(pty.isOpen());
        ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));
        ch.close();
        EXPECT_FALSE(ch.isOpen());
        ch.close(); // twice is harmless
        ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));
        ASSERT_TRUE(pty.writeMaster("again\r\n"));
        EXPECT_TRUE(pumpUntil([&] { return l.got == "again\r\n"; }, 1000));
        pty.hangUp();
        ASSERT_TRUE(pumpUntil([&] { return l.losses == 1; }, 2000));
    }
    PtyPair fresh;
    ASSERT_TRUE(fresh.isOpen());
    QString why;
    ASSERT_TRUE(ch.open(fresh.slavePath(), kSettings, &why)) << why.toStdString();
    l.got.clear();
    ASSERT_EQ(ch.write("ping"), 4);
    EXPECT_EQ(fresh.readMaster(1000), QByteArray("ping"));
    ASSERT_TRUE(fresh.writeMaster("pong"));
    EXPECT_TRUE(pumpUntil([&] { return l.got == "pong"; }, 1000));
    // The fresh line can be lost in turn.
    fresh.hangUp();
    EXPECT_TRUE(pumpUntil([&] { return l.losses == 2; }, 2000));
}

TEST(SerialPortChannel, StaleInputIsDroppedOnClose)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialPortChannel ch;
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));
    ASSERT_TRUE(pty.writeMaster("old"));
    pumpUntil([] { return false; }, 50);
    ch.close();
    EXPECT_TRUE(ch.readAll().isEmpty());
}

TEST(SerialPortChannel, OpenFailuresSayWhyAndLeaveTheChannelAsItWas)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    struct { const char *name; QString path; const char *settings; const char *mentions; } cases[] = {
        {"missing device", "/dev/no-such-tty-here", kSettings, "/dev/no-such-tty-here"},
        {"bad settings text", pty.slavePath(), "19200,Q,7,1", "19200,Q,7,1"},
        {"no path", "", kSettings, "path"},
        {"not a terminal", "/dev/null", kSettings, "/dev/null"},
    };
    for (const auto &c : cases) {
        SerialPortChannel ch;
        QString why;
        EXPECT_FALSE(ch.open(c.path, c.settings, &why)) << c.name;
        EXPECT_FALSE(ch.isOpen()) << c.name;
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.mentions))) << c.name << ": " << why.toStdString();
        EXPECT_EQ(ch.write("x"), -1) << c.name;
        EXPECT_TRUE(ch.readAll().isEmpty()) << c.name;
    }

    SerialPortChannel ch;
    ASSERT_TRUE(ch.open(pty.slavePath(), kSettings));
    PtyPair other;
    QString why;
    EXPECT_FALSE(ch.open(other.slavePath(), kSettings, &why));
    EXPECT_TRUE(ch.isOpen());
    ASSERT_EQ(ch.write("still here"), 10);
    EXPECT_EQ(pty.readMaster(1000), QByteArray("still here"));
}

} // namespace
