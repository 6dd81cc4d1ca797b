// The device as the program meets it: through the serial-port channel, and
// as the kv4d-sim program.
#include "Kv4dSim.h"
#include "platform/serial/SerialPortChannel.h"
#include "support/EventWait.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::pumpUntil;

// One exchange over the channel: write, then collect until CR LF.
QByteArray exchange(SerialPortChannel &ch, const QByteArray &frame, int ms = 1000)
{
    QByteArray got;
    const auto c = QObject::connect(&ch, &ByteChannel::readyRead, &ch, [&] { got += ch.readAll(); });
    ch.write(frame);
    pumpUntil([&] { return got.contains("\r\n"); }, ms);
    QObject::disconnect(c);
    return got;
}

TEST(Kv4dSimOverSerialPort, ServesTheChannelAndItsHangUpIsSeen)
{
    Kv4dSim sim;
    ASSERT_TRUE(sim.start());
    SerialPortChannel ch;
    int losses = 0;
    QObject::connect(&ch, &ByteChannel::lost, &ch, [&] { ++losses; });
    QString why;
    ASSERT_TRUE(ch.open(sim.slavePath(), "19200,E,7,1", &why)) << why.toStdString();

    EXPECT_EQ(exchange(ch, "\x02" "90,1," "\x03" "5F\r\n"), QByteArray("\x02" "90,1,1,200D," "\x03" "45\r\n"));
    EXPECT_EQ(exchange(ch, "\x02" "91,1," "\x03" "6F\r\n"), QByteArray("\x02" "91,1,1," "\x03" "35\r\n"));
    // The program closes its port between transfers; the device stays.
    ch.close();
    ASSERT_TRUE(ch.open(sim.slavePath(), "19200,E,7,1"));
    EXPECT_EQ(exchange(ch, "\x02" "92,0," "\x03" "6F\r\n"), QByteArray("\x02" "92,0,0,0,0,0," "\x03" "66\r\n"));

    sim.hangUp();
    EXPECT_TRUE(pumpUntil([&] { return losses == 1; }, 1000));
    EXPECT_FALSE(ch.isOpen());
    EXPECT_EQ(sim.sequence(), (QList<QByteArray>{"90,1", "91,1", "92,0"}));
}

TEST(Kv4dSimOverSerialPort, TheProgramPrintsItsPortAndServesIt)
{
    TempHome home;
    const QString link = home.file("kv4d");
    QProcess p;
    p.start(binDir() + "/kv4d-sim", {"--link", link, "--device-version", "115 "});
    ASSERT_TRUE(p.waitForStarted(5000)) << p.errorString().toStdString();
    ASSERT_TRUE(p.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(p.readLine()).trimmed();
    EXPECT_TRUE(path.startsWith("/dev/pts/")) << path.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);

    SerialPortChannel ch;
    ASSERT_TRUE(ch.open(link, "19200,E,7,1"));
    const QByteArray reply = exchange(ch, "\x02" "90,1," "\x03" "5F\r\n");
    EXPECT_TRUE(reply.startsWith("\x02" "90,1,1,115 ,\x03")) << reply.toStdString();
    ch.close();

    // It reports the traffic it saw.
    pumpUntil([&] { p.waitForReadyRead(10); return p.canReadLine(); }, 2000);
    EXPECT_EQ(p.readLine().trimmed(), QByteArray("R [STX]90,1,[ETX]5F[CR][LF]"));

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

} // namespace
