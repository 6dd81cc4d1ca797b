// The mailbox between a second copy and the running one, with real files
// and, where copies race, real second processes.
#include "library/HandOver.h"
#include "platform/PrivateProfile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

TEST(HandOverMailbox, HandsEveryCharacterOverAndEmptiesTheMailbox)
{
    TempHome home;
    const QString ini = home.file("Tarnix.ini");
    HandOver mailbox(ini);
    for (const char *line : {"/home/u/caf\xC3\xA9.k4N", "/home/u/a\xE3\x80\x9C" "b.k4N", "/home/u/plant 1.k4N",
                             "missing.k4N /v3"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(mailbox.post(u8(line), 0)) << mailbox.errorString().toStdString();
        EXPECT_EQ(mailbox.take(), u8(line));
        EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND"), QString());
        EXPECT_EQ(mailbox.take(), QString()) << "taken twice";
    }
    // A plain value written by an earlier version reads as it stands.
    ASSERT_TRUE(PrivateProfile::writeString(ini, "SYSTEM", "COMMAND", "/home/u/Caf?.k4N"));
    EXPECT_EQ(mailbox.take(), QString("/home/u/Caf?.k4N"));
}

TEST(HandOverMailbox, WaitsABoundedWhileForTheHandOverBefore)
{
    TempHome home;
    const QString ini = home.file("Tarnix.ini");
    ASSERT_TRUE(PrivateProfile::writeString(ini, "SYSTEM", "COMMAND", "first.k4N"));
    HandOver second(ini);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(second.post("second.k4N", 300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(second.errorString().isEmpty());
    EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND"), QString("first.k4N"));

    // Taken while it waits: it goes in.
    QThread *runningCopy = QThread::create([&] {
        QThread::msleep(200);
        HandOver(ini).take();
    });
    runningCopy->start();
    EXPECT_TRUE(second.post("second.k4N", 3000)) << second.errorString().toStdString();
    runningCopy->wait();
    delete runningCopy;
    EXPECT_EQ(HandOver(ini).take(), QString("second.k4N"));
}

TEST(HandOverMailbox, SaysWhyWhenTheIniCannotBeUsed)
{
    TempHome home;
    const QString ini = home.file("Tarnix.ini");
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
    HandOver mailbox(ini);
    EXPECT_FALSE(mailbox.post("plant.k4N", 0));
    EXPECT_FALSE(mailbox.errorString().isEmpty());
    EXPECT_EQ(mailbox.take(), QString());
    EXPECT_FALSE(mailbox.errorString().isEmpty());
}

// Two second copies hand over while this process polls as the running
// copy does, faster than they can write: every hand-over arrives once.
TEST(HandOverMailbox, CopiesRacingTheRunningCopyLoseNothing)
{
    TempHome home;
    const QString ini = home.file("Tarnix.ini");
    constexpr int kEach = 40;
    QProcess a, b;
    a.start(binDir() + "/tarnix_test_helper", {"hand-over", ini, "a", QString::number(kEach)});
    b.start(binDir() + "/tarnix_test_helper", {"hand-over", ini, "b", QString::number(kEach)});
    ASSERT_TRUE(a.waitForStarted(5000) && b.waitForStarted(5000));
    HandOver running(ini);
    QStringList got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < 2 * kEach && clock.elapsed() < 20000) {
        const QString line = running.take();
        if (!line.isEmpty())
            got << line;
        QThread::msleep(got.size() % 3); // now and then at once after a take
    }
    ASSERT_TRUE(a.waitForFinished(5000) && b.waitForFinished(5000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(got.size(), 2 * kEach);
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), 2 * kEach);
    // Each copy's own lines in the order it sent them.
    for (const char *tag : {"a-", "b-"}) {
        const QStringList mine = got.filter(QRegularExpression(QStringLiteral("^") + tag));
        for (int i = 0; i < mine.size(); ++i)
            EXPECT_EQ(mine.at(i), tag + QString::number(i + 1));
    }
}

} // namespace
