#include "platform/FileStamp.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

void setModified(const QString &path, qint64 secondsFromNow)
{
    const timespec t = {qint64(time(nullptr)) + secondsFromNow, 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST(FileStamp, ChangesWithEveryWriteOfTheFile)
{
    TempHome home;
    const QString file = home.file("a.csv");
    writeAll(file, "1234");
    setModified(file, -3600);
    const FileStamp first = FileStamp::of(file);
    ASSERT_TRUE(first.isValid());
    EXPECT_FALSE(first.isDir());
    EXPECT_EQ(FileStamp::of(file), first);

    writeAll(file, "12345");  // longer
    const FileStamp longer = FileStamp::of(file);
    EXPECT_NE(longer, first);
    setModified(file, -3600);  // the old time back
    EXPECT_NE(FileStamp::of(file), first);

    QSaveFile replaced(file);  // another file under the same name
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write("1234");
    ASSERT_TRUE(replaced.commit());
    setModified(file, -3600);
    EXPECT_NE(FileStamp::of(file), first);

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(FileStamp::of(file).isValid());
    EXPECT_NE(FileStamp::of(file), FileStamp::of(file));  // invalid equals nothing
    EXPECT_FALSE(FileStamp::of(QString()).isValid());
}

TEST(FileStamp, SettlesSomeTimeAfterTheLastChange)
{
    TempHome home;
    const QString dir = home.file("lib");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(FileStamp::of(dir).isDir());
    EXPECT_FALSE(FileStamp::of(dir).isSettled());  // just made
    setModified(dir, -3);
    EXPECT_TRUE(FileStamp::of(dir).isSettled());
    setModified(dir, 3600);  // a clock that was ahead
    EXPECT_FALSE(FileStamp::of(dir).isSettled());
    setModified(dir, -3);
    const FileStamp before = FileStamp::of(dir);
    ASSERT_TRUE(QDir().mkpath(dir + "/sub"));  // an entry added moves the folder's time
    EXPECT_NE(FileStamp::of(dir), before);
    EXPECT_FALSE(FileStamp::of(dir).isSettled());
    EXPECT_FALSE(FileStamp().isSettled());
}

} // namespace
