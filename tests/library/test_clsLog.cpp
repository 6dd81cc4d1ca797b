#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

QByteArray header(qint32 count, qint32 recSize, qint32 last, QByteArray tail = QByteArray::fromHex("00000d0a"))
{
    QByteArray h(12, '\0');
    qToLittleEndian<qint32>(count, h.data());
    qToLittleEndian<qint32>(recSize, h.data() + 4);
    qToLittleEndian<qint32>(last, h.data() + 8);
    return h + tail;
}

qint32 lastSlot(const QByteArray &file) { return qFromLittleEndian<qint32>(file.constData() + 8); }

// The text of slot i (without stamp and line end).
QByteArray slotText(const QByteArray &file, int i, int recSize = 256)
{
    return file.mid(16 + (i - 1) * recSize + 25, recSize - 27);
}

QByteArray slotStamp(const QByteArray &file, int i, int recSize = 256) { return file.mid(16 + (i - 1) * recSize, 25); }

QByteArray padded(const QByteArray &text, int width = 229) { return text + QByteArray(width - text.size(), ' '); }

class LogTest : public ::testing::Test
{
protected:
    LogTest()
    {
        resetGlobals();
        QDir().mkpath(home.dataFolder() + "/Log");
    }
    ~LogTest() override { resetGlobals(); }

    QString logFile() const { return home.dataFolder() + "/Log/Tarnix.log"; }

    TempHome home;
};

TEST_F(LogTest, FirstRecordMakesHeaderAndSlotOne)
{
    clsLog log;
    EXPECT_EQ(log.LogPath(), home.dataFolder() + "/Log/");
    EXPECT_EQ(log.LogFileName(), QString("Tarnix.log"));
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    log.LogWrite("hello");
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

    const QByteArray file = readAll(logFile());
    ASSERT_EQ(file.size(), 16 + 256);
    EXPECT_EQ(file.left(16), header(4095, 256, 1));
    const QByteArray record = file.mid(16);
    EXPECT_TRUE(QRegularExpression("^\\[\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\]hello {224}\r\n$")
                    .match(QString::fromLatin1(record))
                    .hasMatch())
        << record.constData();
    const QDateTime stamp = QDateTime::fromString(QString::fromLatin1(record.left(25)), "[yyyy/MM/dd hh:mm:ss:zzz]");
    ASSERT_TRUE(stamp.isValid());
    EXPECT_TRUE(stamp >= before && stamp <= after) << record.left(25).constData();
}

// How a message is cut into records of 229 bytes of text.
TEST_F(LogTest, SplitsMessagesBetweenCharacters)
{
    const QString a228(228, 'a');
    const QByteArray cp932Small = QByteArray::fromHex("82e1"); // "ゃ": its second byte looks like a lead byte
    struct {
        const char *name;
        QString message;
        QList<QByteArray> pieces;
    } cases[] = {
        {"empty", "", {padded("")}},
        {"229 bytes fill one record", QString(229, 'a'), {QByteArray(229, 'a')}},
        {"230 bytes make two", QString(230, 'a'), {QByteArray(229, 'a'), padded("a")}},
        {"double-byte over 229/230", a228 + QString::fromUtf8("あb"),
         {padded(QByteArray(228, 'a')), padded(QByteArray::fromHex("82a0") + "b")}},
        {"double-byte ending at 229", QString(227, 'a') + QString::fromUtf8("あ"),
         {QByteArray(227, 'a') + QByteArray::fromHex("82a0")}},
        {"trail bytes in the lead range", "a" + QString(115, QChar(0x3083)),
         {"a" + cp932Small.repeated(114), padded(cp932Small)}},
        {"unmappable becomes ?", a228 + QString::fromUtf8("😀b"), {QByteArray(228, 'a') + "?", padded("b")}},
        {"three records", QString(500, 'c'), {QByteArray(229, 'c'), QByteArray(229, 'c'), padded(QByteArray(42, 'c'))}},
    };
    for (const auto &c : cases) {
        QFile::remove(logFile());
        clsLog log;
        log.LogWrite(c.message);
        const QByteArray file = readAll(logFile());
        ASSERT_EQ(file.size(), 16 + 256 * c.pieces.size()) << c.name;
        EXPECT_EQ(lastSlot(file), c.pieces.size()) << c.name;
        for (int i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(slotText(file, i + 1), c.pieces[i]) << c.name << " piece " << i;
            EXPECT_EQ(slotStamp(file, i + 1), slotStamp(file, 1)) << c.name << ": one stamp per message";
            EXPECT_EQ(file.mid(16 + i * 256 + 254, 2), QByteArray("\r\n")) << c.name;
        }
    }
}

TEST_F(LogTest, WrapsAfterTheLastSlot)
{
    QObject sender;
    sender.setObjectName("frmMain");
    clsLog log;
    const char *marks[] = {"[D]", "[T]", "[N]", "[E]", "[C]"};
    for (int i = 1; i <= 4096; ++i)
        log.putLog(QString::number(i), i % 5, &sender);

    const QByteArray file = readAll(logFile());
    ASSERT_EQ(file.size(), 1048336);
    EXPECT_EQ(file.left(16), header(4095, 256, 1));
    EXPECT_EQ(slotText(file, 1), padded("[T]frmMain:4096")); // 4096 % 5 == 1
    EXPECT_EQ(slotText(file, 2), padded("[N]frmMain:2"));
    const QRegularExpression stamp("^\\[\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\]$");
    for (int slot = 1; slot <= 4095; ++slot) {
        const int i = slot == 1 ? 4096 : slot;
        const QByteArray rec = file.mid(16 + (slot - 1) * 256, 256);
        ASSERT_TRUE(stamp.match(QString::fromLatin1(rec.left(25))).hasMatch()) << slot;
        ASSERT_EQ(rec.mid(25, 229), padded(QByteArray(marks[i % 5]) + "frmMain:" + QByteArray::number(i))) << slot;
        ASSERT_EQ(rec.right(2), QByteArray("\r\n")) << slot;
    }
}

TEST_F(LogTest, ThresholdAndLevels)
{
    QObject named;
    named.setObjectName("frmMain");
    QObject nameless;
    struct {
        qint32 threshold, level;
        const QObject *sender;
        const char *text; // nullptr: nothing written
    } cases[] = {
        {0, 0, &named, "[D]frmMain:m"},
        {0, 2, &named, "[N]frmMain:m"},
        {0, 4, &named, "[C]frmMain:m"},
        {1, 1, &named, "[T]frmMain:m"},
        {1, 0, &named, nullptr},
        {3, 2, &named, nullptr},
        {3, 3, nullptr, "[E]:m"},
        {0, 2, &nameless, "[N]:m"},
        {0, 5, &named, nullptr},  // no such level
        {0, -1, &named, nullptr},
        {-9, -1, &named, nullptr},
        {9, 4, &named, nullptr},
    };
    for (const auto &c : cases) {
        QFile::remove(logFile());
        clsLog log;
        log.setLogThreshold(c.threshold);
        EXPECT_EQ(log.LogThreshold(), c.threshold);
        log.putLog("m", c.level, c.sender);
        const QByteArray file = readAll(logFile());
        if (c.text)
            EXPECT_EQ(slotText(file, 1), padded(c.text)) << c.threshold << "/" << c.level;
        else
            EXPECT_FALSE(QFile::exists(logFile())) << c.threshold << "/" << c.level;
    }
    clsLog log;
    log.putLog("default level");
    EXPECT_EQ(slotText(readAll(logFile()), 1), padded("[N]:default level"));
}

TEST_F(LogTest, SwitchedOffTouchesNothing)
{
    clsLog log;
    log.setLogSwitch(false);
    EXPECT_FALSE(log.LogSwitch());
    log.LogWrite("x");
    log.putLog("y", 4);
    EXPECT_FALSE(QFile::exists(logFile()));

    log.setLogSwitch(true);
    log.LogWrite("kept");
    const QByteArray before = readAll(logFile());
    const QDateTime mtime = QFileInfo(logFile()).lastModified();
    log.setLogSwitch(false);
    log.LogWrite("x");
    EXPECT_EQ(readAll(logFile()), before);
    EXPECT_EQ(QFileInfo(logFile()).lastModified(), mtime);
}

TEST_F(LogTest, HeaderThatDoesNotFitRestartsTheFile)
{
    const QByteArray records = QByteArray(3 * 256, 'r');
    struct {
        const char *name;
        QByteArray file;
        qint32 wantSlot;
    } cases[] = {
        {"our own header continues", header(4095, 256, 3) + records, 4},
        {"another slot count", header(100, 256, 3) + records, 1},
        {"another record length", header(4095, 128, 3) + records, 1},
        {"last slot negative", header(4095, 256, -7) + records, 1},
        {"last slot beyond the ring", header(4095, 256, 4096) + records, 1},
        {"last slot huge", header(4095, 256, 0x7fffffff) + records, 1},
        {"broken end mark", header(4095, 256, 3, "abcd") + records, 1},
        {"shorter than a header", QByteArray("garbage"), 1},
        {"empty file", QByteArray(), 1},
    };
    for (const auto &c : cases) {
        writeAll(logFile(), c.file);
        clsLog log;
        log.LogWrite("after");
        const QByteArray file = readAll(logFile());
        EXPECT_EQ(file.left(16), header(4095, 256, c.wantSlot)) << c.name;
        EXPECT_EQ(file.size(), 16 + 256 * c.wantSlot) << c.name;
        EXPECT_EQ(slotText(file, c.wantSlot), padded("after")) << c.name;
    }
}

TEST_F(LogTest, SmallestRecordSizeAlwaysEnds)
{
    clsLog log;
    log.setLogRecSize(27); // too small: ignored
    EXPECT_EQ(log.LogRecSize(), 256);
    log.setLogRecSize(28);
    EXPECT_EQ(log.LogRecSize(), 28);
    // One byte of text per record: a double-byte character cannot be placed
    // and is written as "?"; the call must still end.
    log.LogWrite(QString::fromUtf8("aあb"));
    const QByteArray file = readAll(logFile());
    ASSERT_EQ(file.size(), 16 + 3 * 28);
    EXPECT_EQ(file.left(16), header(4095, 28, 3));
    EXPECT_EQ(slotText(file, 1, 28), QByteArray("a"));
    EXPECT_EQ(slotText(file, 2, 28), QByteArray("?"));
    EXPECT_EQ(slotText(file, 3, 28), QByteArray("b"));
}

TEST_F(LogTest, Setters)
{
    writeAll(home.file("plain.txt"), "x");
    clsLog log;
    const QString defPath = log.LogPath();
    for (const QString &ignored : {QString(), QString("//"), home.file("plain.txt")}) {
        log.setLogPath(ignored);
        EXPECT_EQ(log.LogPath(), defPath) << ignored.toStdString();
    }
    log.setLogPath(home.file("later/Log") + "///");
    EXPECT_EQ(log.LogPath(), home.file("later/Log") + "/");
    for (const char *bad : {"", "a/b", "a\\b", "a:b", "a*", "a?", "a\"", "a<", "a>", "a|"}) {
        log.setLogFileName("MainForm.log");
        log.setLogFileName(bad);
        EXPECT_EQ(log.LogFileName(), QString("MainForm.log")) << bad;
    }
    log.setMaxLogCnt(0);
    log.setMaxLogCnt(-1);
    EXPECT_EQ(log.MaxLogCnt(), 4095);
    log.setMaxLogCnt(1);
    EXPECT_EQ(log.MaxLogCnt(), 1);

    // A missing folder loses the message quietly.
    log.LogWrite("lost");
    EXPECT_FALSE(QFileInfo::exists(home.file("later")));
}

// The stamp is the local time of the zone in force, whatever its distance
// from UTC (half hours too), not UTC and not the zone of the first call.
TEST_F(LogTest, StampIsLocalTimeOfTheZone)
{
    const QByteArray saved = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    struct Restore {
        QByteArray tz;
        bool had;
        ~Restore()
        {
            if (had)
                qputenv("TZ", tz);
            else
                qunsetenv("TZ");
            tzset();
        }
    } restore{saved, hadTz};

    clsLog log;
    const struct {
        const char *tz;
        qint64 offsetSecs;
    } zones[] = {{"UTC0", 0}, {"JST-9", 9 * 3600}, {"EST5", -5 * 3600}, {"NPT-5:45", 5 * 3600 + 45 * 60}};
    int slot = 0;
    for (const auto &z : zones) {
        qputenv("TZ", z.tz);
        tzset();
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        log.LogWrite(z.tz);
        const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
        ++slot;
        const QByteArray file = readAll(logFile());
        ASSERT_EQ(slotText(file, slot), padded(z.tz));
        // The stamp read as if it were UTC, moved back by the zone's offset.
        QDateTime stamp = QDateTime::fromString(QString::fromLatin1(slotStamp(file, slot)), "[yyyy/MM/dd hh:mm:ss:zzz]");
        ASSERT_TRUE(stamp.isValid()) << slotStamp(file, slot).constData();
        stamp.setTimeSpec(Qt::UTC);
        stamp = stamp.addSecs(-z.offsetSecs);
        EXPECT_TRUE(stamp >= before && stamp <= after) << z.tz << " " << slotStamp(file, slot).constData();
    }
}

// The file stays open between records, yet one deleted (its folder too) or
// replaced by another ring is not written any more: the file under the name
// is.
TEST_F(LogTest, WritesTheFileFoundUnderItsName)
{
    const QString other = home.file("other.log");
    const struct {
        const char *what;
        std::function<void(const QString &)> change;
        qint32 slot;         // where "after" lands in the file under the name
    } cases[] = {
        {"deleted", [](const QString &f) { QFile::remove(f); }, 1},
        {"folder deleted and made again",
         [](const QString &f) {
             QDir(QFileInfo(f).path()).removeRecursively();
             QDir().mkpath(QFileInfo(f).path());
         },
         1},
        {"replaced by another ring",
         [other](const QString &f) {
             QByteArray ring = header(4095, 256, 4);
             for (int i = 1; i <= 4; ++i)
                 ring += "[2026/01/01 00:00:00:000]" + padded("old") + "\r\n";
             ASSERT_TRUE(writeAll(other, ring));
             ASSERT_TRUE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(f).constData()) == 0);
         },
         5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logFile());
        clsLog log;
        log.LogWrite("before");
        c.change(logFile());
        log.LogWrite("after");
        const QByteArray file = readAll(logFile());
        ASSERT_EQ(file.size(), 16 + c.slot * 256);
        EXPECT_EQ(lastSlot(file), c.slot);
        EXPECT_EQ(slotText(file, c.slot), padded("after"));
    }

    // A new name is a new file; the old one keeps what it had.
    clsLog log;
    QFile::remove(logFile());
    log.LogWrite("one");
    log.setLogFileName("Renamed.log");
    log.LogWrite("two");
    EXPECT_EQ(slotText(readAll(logFile()), 1), padded("one"));
    EXPECT_EQ(readAll(logFile()).size(), 16 + 256);
    const QByteArray renamed = readAll(home.dataFolder() + "/Log/Renamed.log");
    ASSERT_EQ(renamed.size(), 16 + 256);
    EXPECT_EQ(slotText(renamed, 1), padded("two"));
}

TEST_F(LogTest, TwoObjectsContinueOneRing)
{
    clsLog first, second;
    first.setMaxLogCnt(3);
    second.setMaxLogCnt(3);
    first.LogWrite("1");
    second.LogWrite("2");
    first.LogWrite("3");
    second.LogWrite("4");
    const QByteArray file = readAll(logFile());
    ASSERT_EQ(file.size(), 16 + 3 * 256);
    EXPECT_EQ(lastSlot(file), 1);
    EXPECT_EQ(slotText(file, 1), padded("4"));
    EXPECT_EQ(slotText(file, 2), padded("2"));
    EXPECT_EQ(slotText(file, 3), padded("3"));
}

// Two processes logging into one file at once: each message's records stay
// together and none is lost.
TEST_F(LogTest, TwoProcessesInterleaveOnlyWholeMessages)
{
    constexpr int kMessages = 150;
    const QString folder = home.file("shared");
    QDir().mkpath(folder);
    QProcess a, b;
    for (auto [p, tag] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(binDir() + "/tarnix_test_helper", {"log", folder, tag, QString::number(kMessages)});
    }
    ASSERT_TRUE(a.waitForFinished(30000) && b.waitForFinished(30000));
    ASSERT_EQ(a.exitCode(), 0);
    ASSERT_EQ(b.exitCode(), 0);

    const QByteArray file = readAll(folder + "/Shared.log");
    const int records = 2 * kMessages * 3;
    ASSERT_EQ(file.size(), 16 + records * 256);
    EXPECT_EQ(lastSlot(file), records);
    int next[2] = {1, 1};
    for (int slot = 1; slot <= records; slot += 3) {
        const QByteArray head = slotText(file, slot);
        const int who = head.at(0) == 'A' ? 0 : 1;
        ASSERT_EQ(head.left(7), QByteArray(who ? "B-" : "A-") + QByteArray::number(next[who]).rightJustified(4, '0') + ":")
            << "slot " << slot;
        ++next[who];
        for (int k = 1; k < 3; ++k) {
            ASSERT_EQ(slotText(file, slot + k), QByteArray(229, 'x')) << "slot " << slot + k;
            ASSERT_EQ(slotStamp(file, slot + k), slotStamp(file, slot)) << "slot " << slot + k;
        }
    }
    EXPECT_EQ(next[0], kMessages + 1);
    EXPECT_EQ(next[1], kMessages + 1);
}

} // namespace
