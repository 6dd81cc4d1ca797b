// The program run after extraction: how its field splits, which files it
// may be, and the clean-up that follows (never through a link).
#include "InstallerTestSupport.h"

#include "installer/InstallerTexts.h"
#include "installer/RunAfterExtraction.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using R = InstallerTexts::Refusal;

TEST(DataAfterRun, SplitTable)
{
    struct Case
    {
        std::string field, name;
        std::vector<std::string> args;
    } cases[] = {
        {"setup.exe /q", "setup.exe", {"/q"}},
        {"my setup.EXE /q \"a b\"", "my setup.EXE", {"/q", "a b"}},
        {"SETUP.EXE", "SETUP.EXE", {}},
        {"bin/run.sh one \"two three\" 'x' $HOME;rm", "bin/run.sh", {"one", "two three", "'x'", "$HOME;rm"}},
        {"run.sh", "run.sh", {}},
        {"", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const RunAfterExtraction::Command cmd = RunAfterExtraction::split(c.field);
        EXPECT_EQ(cmd.name, c.name);
        EXPECT_EQ(cmd.args, c.args);
    }
}

TEST(DataAfterRun, OnlyAFileOfThisRunThroughNoLink)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/d/";
    const std::string outside = tmp.path().toStdString() + "/outside/";
    writeFile(dest + "bin/run.sh", "#!/bin/sh\n");
    writeFile(dest + "linked.sh", "");
    writeFile(outside + "run.sh", "#!/bin/sh\n");
    fs::remove(dest + "linked.sh");
    fs::create_symlink(outside + "run.sh", dest + "linked.sh");
    fs::create_directory_symlink(outside, dest + "via");
    const std::vector<std::string> extracted = {dest + "bin/run.sh", dest + "linked.sh", dest + "via/run.sh"};
    struct Case
    {
        std::string name;
        R why;
    } cases[] = {
        {"bin/run.sh", R::None},
        {"bin\\run.sh", R::None},
        {"./bin/run.sh", R::None},
        {"linked.sh", R::ProgramNotExtracted}, // listed, but a link now
        {"via/run.sh", R::ProgramNotExtracted}, // its folder is a link
        {"bin/../bin/run.sh", R::ProgramOutside},
        {"..", R::ProgramOutside},
        {"/abs/run.sh", R::ProgramOutside},
        {"bin/other.sh", R::ProgramNotExtracted},
        {"bin/", R::ProgramNotExtracted},
        {"a:b.sh", R::ProgramNotExtracted},
        {"Setup.INF", R::SetupInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        R why = R::None;
        const std::string path = RunAfterExtraction::check(c.name, dest, extracted, why);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(path, c.why == R::None ? dest + "bin/run.sh" : "");
    }
    // The accepted program may now run; the file outside was not touched.
    EXPECT_NE(fs::status(dest + "bin/run.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(outside + "run.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST(DataAfterRun, StartFailureIsReported)
{
    QTemporaryDir tmp;
    const std::string path = tmp.path().toStdString() + "/not-a-program";
    writeFile(path, "\x01\x02 no format at all");
    fs::permissions(path, fs::perms::owner_all);
    std::string error;
    EXPECT_FALSE(RunAfterExtraction::start(path, {}, true, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(DataAfterRun, CleanUpDeletesTheListAndTheEmptyFolders)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/~x.abc/";
    const std::string outside = tmp.path().toStdString() + "/outside/";
    writeFile(dest + "a.txt", "a");
    writeFile(dest + "deep/er/b.txt", "b");
    fs::create_directories(dest + "empty/inner");
    writeFile(outside + "keep.txt", "keep");
    fs::create_directory_symlink(outside, dest + "link");
    // Listed, but reached through a link now: the file outside stays.
    const std::vector<std::string> listed = {dest + "a.txt", dest + "deep/er/b.txt", dest + "gone.txt",
                                             dest + "link/keep.txt"};
    std::string error;
    EXPECT_FALSE(RunAfterExtraction::cleanUp(dest, listed, false, error));
    EXPECT_EQ(error, "not deleted: " + dest + "link/keep.txt");
    EXPECT_EQ(readFile(outside + "keep.txt"), "keep");
    EXPECT_FALSE(fs::exists(dest + "a.txt"));
    EXPECT_FALSE(fs::exists(dest + "deep/er/b.txt"));
    EXPECT_TRUE(fs::exists(dest + "deep/er")); // folders stay without removeFolder

    // With the folder: what the program left keeps it (and says so); the
    // link goes, never what it points to.
    writeFile(dest + "deep/left.txt", "by the program");
    EXPECT_FALSE(RunAfterExtraction::cleanUp(dest, {}, true, error));
    EXPECT_EQ(error, "not deleted: " + dest);
    EXPECT_TRUE(fs::exists(dest + "deep/left.txt"));
    EXPECT_FALSE(fs::exists(dest + "empty"));
    EXPECT_FALSE(fs::exists(dest + "deep/er"));
    fs::remove(dest + "deep/left.txt");
    fs::remove(dest + "link");
    EXPECT_TRUE(RunAfterExtraction::cleanUp(dest, {}, true, error)) << error;
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_EQ(readFile(outside + "keep.txt"), "keep");
}
