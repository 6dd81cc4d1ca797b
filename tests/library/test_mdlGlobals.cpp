#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Globals, ResetRestoresEveryDefault)
{
    resetGlobals();
    setProgramName("Other");
    setProgramName(""); // ignored
    EXPECT_EQ(programName(), QString("Other"));
    gNoCheck = true;
    gMinVersion = 1.15f;
    gDummyMode = true;
    gDummyNo = 3;
    gDummyVersion = "115 ";
    gDummyDelay = 500;
    gTrigRegKind = 1;
    gDataRegKind = 1;
    gLog().setLogThreshold(4);
    gCmdLog().setLogThreshold(4);

    resetGlobals();
    EXPECT_EQ(programName(), QString("Tarnix"));
    EXPECT_FALSE(gNoCheck);
    EXPECT_EQ(gMinVersion, 2.0f);
    EXPECT_FALSE(gDummyMode);
    EXPECT_EQ(gDummyNo, 0);
    EXPECT_EQ(gDummyVersion, QString("200D"));
    EXPECT_EQ(gDummyDelay, 10);
    EXPECT_EQ(gTrigRegKind, 0);
    EXPECT_EQ(gDataRegKind, 0);
    EXPECT_EQ(gLog().LogThreshold(), 0);
    EXPECT_EQ(gCmdLog().LogThreshold(), 1);
}

TEST(Globals, LogsAreMadeFromTheCurrentEnvironment)
{
    TempHome home;
    resetGlobals();
    QDir().mkpath(home.dataFolder() + "/Log");
    EXPECT_EQ(gLog().LogPath(), home.dataFolder() + "/Log/");
    EXPECT_EQ(gLog().LogFileName(), QString("Tarnix.log"));
    EXPECT_EQ(gLog().MaxLogCnt(), 4095);
    EXPECT_EQ(gLog().LogRecSize(), 256);
    EXPECT_TRUE(gLog().LogSwitch());
    EXPECT_EQ(&gLog(), &gLog()) << "one program log per process";

    EXPECT_EQ(gCmdLog().LogPath(), home.dataFolder() + "/Log/");
    EXPECT_EQ(gCmdLog().LogFileName(), QString("Command.log"));
    gCmdLog().putLog("Command:/tmp/a.k4N", 2);
    gCmdLog().putLog("trace", 0); // below the command log's threshold
    const QString cmd = home.dataFolder() + "/Log/Command.log";
    EXPECT_EQ(QFile(cmd).size(), 16 + 256);

    {
        TempHome other;
        resetGlobals();
        setProgramName("Bench");
        EXPECT_EQ(gLog().LogPath(), other.dataFolder() + "/Log/");
        EXPECT_EQ(gLog().LogFileName(), QString("Bench.log"));
    }
    resetGlobals();
}

} // namespace
