#include "LogRecords.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "platform/PrivateProfile.h"
#include "support/FileBytes.h"
#include "shell/mdlMain.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <signal.h>

using namespace mdlMain;

namespace {

TEST(CommandLine, SplitsAtEverySingleBlankIntoElevenWords)
{
    struct Case {
        QString line;
        QStringList firstWords; // the rest must be empty
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"\"/tmp/my plant.k4N\" /v3", {"\"/tmp/my", "plant.k4N\"", "/v3"}},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
    };
    for (const Case &c : cases) {
        const QStringList w = splitCommandLine(c.line);
        ASSERT_EQ(w.size(), 11) << c.line.toStdString();
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(w[i], i < c.firstWords.size() ? c.firstWords[i] : QString())
                << c.line.toStdString() << " word " << i;
    }
}

struct Switches {
    bool noCheck = false;
    float minVersion = 2.0f;
    bool dummyMode = false;
    qint32 dummyNo = 0;
    QString dummyVersion = "200D";
    qint32 dummyDelay = 10;
};

TEST(CommandLine, SwitchTable)
{
    // Only this path exists as a file in this table.
    const auto exists = [](const QString &p) { return p == QLatin1String("/dmz/plant.k4N"); };
    struct Case {
        QString line;
        Switches want;
    } cases[] = {
        {"", {}},
        {"/nocheck", {.noCheck = true}},
        {"/NOCHECK", {.noCheck = true}},
        {"/nocheckx nocheck", {}},
        {"/v2.5", {.minVersion = 2.5f}},
        {"/V2.5", {.minVersion = 2.5f}},
        {"/v", {}},
        {"/vx", {}},
        {"/v 2.5", {}},
        {"/v1.5 /v2.1", {.minVersion = 2.1f}},
        {"/vnan", {}},
        {"/vinf", {}},
        {"/v1e39", {}},
        {"/dm", {.dummyMode = true}},
        {"/dm3", {.dummyMode = true, .dummyNo = 3}},
        {"/DM3", {.dummyMode = true, .dummyNo = 3}},
        {"/dmx", {.dummyMode = true}},
        {"/dvABC", {.dummyVersion = "ABC"}},
        {"/DVAbC", {.dummyVersion = "AbC"}},
        {"/dv", {.dummyVersion = ""}},
        {"/ds", {}},
        {"/dsx", {}},
        {"/ds50", {.dummyDelay = 50}},
        {"/ds5 /ds7", {.dummyDelay = 7}},
        {"/ds-5", {.dummyDelay = 0}},
        {"/ds99999999", {.dummyDelay = 10000}},
        {"/ds10000", {.dummyDelay = 10000}},
        {"a b c d e f g h i j k /nocheck", {}}, // the twelfth word is dropped
        {"a b c d e f g h i j /nocheck", {.noCheck = true}},
        {"/nocheck /v1.15 /dm2 /dv115D /ds20",
         {.noCheck = true, .minVersion = 1.15f, .dummyMode = true, .dummyNo = 2, .dummyVersion = "115D",
          .dummyDelay = 20}},
        // A setting file whose path begins like a switch is that file.
        {"/dmz/plant.k4N", {}},
        {"\"/dmz/plant.k4N\"", {}},
        // ...but only when it exists.
        {"/dmz/other.k4N", {.dummyMode = true}},
    };
    for (const Case &c : cases) {
        resetGlobals();
        // Leftovers of an earlier parse must never show.
        parseCommandLine("/nocheck /v9 /dm9 /dvX /ds99", exists);
        parseCommandLine(c.line, exists);
        const std::string at = c.line.toStdString();
        EXPECT_EQ(gNoCheck, c.want.noCheck) << at;
        EXPECT_EQ(gMinVersion, c.want.minVersion) << at;
        EXPECT_EQ(gDummyMode, c.want.dummyMode) << at;
        EXPECT_EQ(gDummyNo, c.want.dummyNo) << at;
        EXPECT_EQ(gDummyVersion, c.want.dummyVersion) << at;
        EXPECT_EQ(gDummyDelay, c.want.dummyDelay) << at;
        EXPECT_EQ(gCmdArgs, splitCommandLine(c.line)) << at;
    }
    resetGlobals();
}

TEST(CommandLine, VersionIgnoresTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    parseCommandLine("/v2.5", [](const QString &) { return false; });
    EXPECT_EQ(gMinVersion, 2.5f);
    parseCommandLine("/v2,5", [](const QString &) { return false; });
    EXPECT_EQ(gMinVersion, 2.0f);
    QLocale::setDefault(saved);
    resetGlobals();
}

TEST(CommandLine, AnExistingFileWithBlanksAndSwitchLikeWordsSetsNoSwitch)
{
    TempHome home;
    const QString file = home.file("my plant /dm3 /v1.0.k4N");
    ASSERT_TRUE(writeAll(file, "x"));
    for (const QString &line : {file, "\"" + file + "\""}) {
        resetGlobals();
        EXPECT_TRUE(namesExistingFile(line));
        parseCommandLine(line);
        EXPECT_FALSE(gDummyMode) << line.toStdString();
        EXPECT_EQ(gMinVersion, 2.0f) << line.toStdString();
    }
    // A folder is no setting file: its words are switches.
    QDir().mkpath(home.file("/dm4"));
    resetGlobals();
    parseCommandLine(home.file("/dm4") + " /dm4");
    EXPECT_TRUE(gDummyMode);
    EXPECT_EQ(gDummyNo, 4);
    resetGlobals();
}

TEST(Version, TextFromTheThreeNumbers)
{
    struct {
        int major, minor, revision;
        const char *want;
    } cases[] = {
        {1, 3, 1, "1.03.0001"},
        {1, 0, 0, "1.00.0000"},
        {2, 10, 25, "2.10.0025"},
        {1, 123, 12345, "1.23.2345"},
        {10, 99, 9999, "10.99.9999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatAppVersion(c.major, c.minor, c.revision), QString(c.want)) << c.want;
    // The program's own version comes from the build's project version.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d\d\.\d\d\d\d$)").match(getAppVersion()).hasMatch())
        << getAppVersion().toStdString();
}

TEST(Folders, FollowTheEnvironmentOnEveryCall)
{
    TempHome home;
    EXPECT_EQ(getUserDataFolder(), home.dataFolder());
    EXPECT_EQ(getDataFolder(), home.dataFolder() + "/Data");
    EXPECT_EQ(getLangFolder(), home.dataFolder() + "/Lang");
    {
        TempHome other;
        EXPECT_EQ(getUserDataFolder(), other.dataFolder());
    }
    EXPECT_EQ(getUserDataFolder(), home.dataFolder());
    EXPECT_FALSE(QFileInfo::exists(home.dataFolder())) << "nothing is created";
}

TEST(Folders, OnlyAProperDataFolderMayBeDeleted)
{
    TempHome home;
    const QString h = home.path();
    const QString app = h + "/.local/share";
    QDir().mkpath(h + "/elsewhere/Tarnix");
    QDir().mkpath(h + "/links");
    ASSERT_TRUE(QFile::link(h + "/elsewhere/Tarnix", h + "/links/Tarnix"));
    QDir().mkpath(h + "/dangling");
    ASSERT_TRUE(QFile::link(h + "/gone", h + "/dangling/Tarnix"));
    struct {
        QString appData, folder;
        bool safe;
    } cases[] = {
        {app, app + "/Tarnix", true},
        {app, app + "/Tarnix/", true},
        {app, app + "/Tarnix/../Tarnix", true},
        {app, h + "/elsewhere/Tarnix", true}, // does not exist yet: still a proper place
        {"", "/Tarnix", false},
        {"rel", "rel/Tarnix", false},
        {app, "Tarnix", false},
        {app, "/", false},
        {app, app + "/tarnix", false},
        {app, app + "/Tarnix2", false},
        {app, app + "/Tarnix/..", false},
        {h + "/links", h + "/links/Tarnix", false},
        {h + "/dangling", h + "/dangling/Tarnix", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unsafeDataFolderReason(c.appData, c.folder, h).isEmpty(), c.safe) << c.folder.toStdString();
    // The home folder itself, when it happens to be called Tarnix.
    EXPECT_FALSE(unsafeDataFolderReason("/srv", "/srv/Tarnix", "/srv/Tarnix/").isEmpty());
}

TEST(Folders, VersionFileFirstLine)
{
    TempHome home;
    struct {
        QByteArray bytes;
        const char *want;
    } cases[] = {
        {"V1.10\r\nnotes\r\n", "V1.10"},
        {"V1.10", "V1.10"},
        {"V1.10\nnotes", "V1.10"},
        {"\r\nV1.10\r\n", ""},
        {"\nV1.10", ""},
        {"", ""},
        {"\x83\x66\x81\x5b\x83\x5e V2\r\n", "データ V2"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString folder = home.file("v" + QString::number(n++));
        ASSERT_TRUE(writeAll(folder + "/Version.txt", c.bytes));
        EXPECT_EQ(readVersionFile(folder), QString::fromUtf8(c.want)) << c.want;
    }
    EXPECT_EQ(readVersionFile(home.file("missing")), QString());
}

TEST(Process, WaitEndsWithTheProcessOrTheTimeOut)
{
    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached("/bin/sleep", {"0.2"}, QString(), &pid));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(waitProcess(static_cast<qint32>(pid), 5000), WaitResult::Ended);
    EXPECT_LT(t.elapsed(), 3000);

    ASSERT_TRUE(QProcess::startDetached("/bin/sleep", {"30"}, QString(), &pid));
    t.restart();
    EXPECT_EQ(waitProcess(static_cast<qint32>(pid), 300), WaitResult::TimedOut);
    EXPECT_GE(t.elapsed(), 290);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the wait leaves the process running";
    ::kill(static_cast<pid_t>(pid), SIGKILL);

    t.restart();
    EXPECT_EQ(waitProcess(0, 5000), WaitResult::NotOpened);
    EXPECT_EQ(waitProcess(-1, 5000), WaitResult::NotOpened);
    EXPECT_EQ(waitProcess(0x3ffffff0, 5000), WaitResult::NotOpened);
    EXPECT_LT(t.elapsed(), 500);
}

TEST(HandOver, WritesTheLineToTheProgramIniAndOneCommandRecord)
{
    TempHome home;
    resetGlobals();
    QDir().mkpath(home.dataFolder());
    const QString ini = home.dataFolder() + "/Tarnix.ini";
    const QString log = home.dataFolder() + "/Log/Command.log";
    QDir().mkpath(home.dataFolder() + "/Log");

    const QString file = home.file("plant 1.k4N");
    ASSERT_TRUE(writeAll(file, "x"));
    struct {
        QString line, stored;
    } cases[] = {
        {file, file},
        {"", ""},
        {"missing.k4N /v3", "missing.k4N /v3"},
        // A line break must not start a line of the INI.
        {"x.k4N\n[SYSTEM]\r\nVersion=0.0", "x.k4N [SYSTEM]  Version=0.0"},
    };
    int records = 0;
    for (const auto &c : cases) {
        EXPECT_TRUE(forwardCommand(c.line));
        EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND").value_or("<none>"), c.stored)
            << c.line.toStdString();
        const QStringList recs = logRecords(log);
        ASSERT_EQ(recs.size(), ++records);
        EXPECT_EQ(recs.last(), "[N]:Command:" + c.stored);
        // The running copy takes it, so the next one finds the mailbox empty.
        PrivateProfile::writeString(ini, "SYSTEM", "COMMAND", " ");
    }
    EXPECT_FALSE(PrivateProfile::readString(ini, "SYSTEM", "Version").has_value());
    EXPECT_EQ(PrivateProfile::readSection(ini, "SYSTEM").size(), 1);

    // A relative name goes as the file this copy means.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home.path());
    EXPECT_TRUE(forwardCommand("plant 1.k4N"));
    QDir::setCurrent(saved);
    EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND").value_or(""), file);
    resetGlobals();
}

} // namespace
