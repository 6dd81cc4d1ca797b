#include "platform/PathUtil.h"
#include "platform/UserFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(PathUtil, JoinsWithSingleSeparators)
{
    struct { QStringList parts; QString want; } cases[] = {
        {{"/a", "b"}, "/a/b"},
        {{"/a/", "/b"}, "/a/b"},
        {{"/a", "Data\\01_x\\02_y.csv"}, "/a/Data/01_x/02_y.csv"},
        {{"", "b"}, "b"},
        {{"/a", ""}, "/a"},
        {{"/", "b"}, "/b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathUtil::joinPath(c.parts), c.want) << c.parts.join('|').toStdString();
}

TEST(PathUtil, FindsNamesWithoutRegardToCase)
{
    TempHome home;
    QDir().mkpath(home.file("Lang"));
    QFile f(home.file("Lang/JP.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const char *n : {"JP.TXT", "JP.txt", "jp.txt"})
        EXPECT_EQ(PathUtil::resolveNoCase(home.file("Lang"), n), home.file("Lang/JP.TXT")) << n;
    EXPECT_EQ(PathUtil::resolveNoCase(home.file("Lang"), "en.txt"), home.file("Lang/en.txt"));
}

TEST(PathUtil, PlainNames)
{
    EXPECT_TRUE(PathUtil::isPlainName("en.txt"));
    for (const char *n : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_FALSE(PathUtil::isPlainName(n)) << n;
}

TEST(UserFolders, DataFolderFollowsXdgDataHome)
{
    TempHome home;
    EXPECT_EQ(UserFolders::userDataFolder(), home.dataFolder());
}

} // namespace
