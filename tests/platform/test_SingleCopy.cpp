#include "platform/SingleCopy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(SingleCopy, OneHolderPerDataFolder)
{
    TempHome home;
    const QString folder = home.dataFolder();
    {
        SingleCopy first(folder);
        ASSERT_TRUE(first.tryAcquire());
        EXPECT_TRUE(first.tryAcquire()) << "asking again keeps the lock";
        EXPECT_TRUE(QFileInfo::exists(SingleCopy::lockPath(folder)));
        EXPECT_FALSE(SingleCopy::lockPath(folder).startsWith(folder)) << "never inside the data folder";

        SingleCopy second(folder);
        EXPECT_FALSE(second.tryAcquire());
        EXPECT_FALSE(second.lockError()) << "held by another copy is no error";
        EXPECT_FALSE(second.holds());

        // Another data folder (another XDG_DATA_HOME) shares nothing.
        SingleCopy elsewhere(home.file("other/Tarnix"));
        EXPECT_TRUE(elsewhere.tryAcquire());
    }
    // The holder is gone: the next copy gets it.
    SingleCopy next(folder);
    EXPECT_TRUE(next.tryAcquire());
}

TEST(SingleCopy, SurvivesTheDataFolderGoing)
{
    TempHome home;
    const QString folder = home.dataFolder();
    QDir().mkpath(folder);
    SingleCopy first(folder);
    ASSERT_TRUE(first.tryAcquire());
    QDir(folder).removeRecursively();
    SingleCopy second(folder);
    EXPECT_FALSE(second.tryAcquire());
}

} // namespace
