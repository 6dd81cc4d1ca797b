// The program run after extraction: how its field splits, which files it
// may be, and the clean-up that follows (never through a link).
#include "InstallerTestSupport.h"

#include "installer/InstallerTexts.h"
#include "installer/RunAfterExtraction.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using R = InstallerTexts::Refusal;

namespace {

// What each path is now, as the worker records it when it writes them.
std::vector<SafeFiles::FileId> idsOf(const std::vector<std::string> &paths)
{
    std::vector<SafeFiles::FileId> ids;
    for (const std::string &p : paths) {
        struct stat st {};
        ids.push_back(lstat(p.c_str(), &st) == 0 ? SafeFiles::FileId{st.st_dev, st.st_ino} : SafeFiles::FileId{});
    }
    return ids;
}

// Checks name below dest as the file this run has just written.
bool checkJustWritten(const std::string &dest, const std::string &name, RunAfterExtraction::Program &program)
{
    R why = R::None;
    return RunAfterExtraction::check(name, dest, {dest + name}, idsOf({dest + name}), program, why);
}

// Runs a real second process to its end.
void runOther(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace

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
    const std::vector<SafeFiles::FileId> ids = idsOf(extracted);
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
        RunAfterExtraction::Program program;
        EXPECT_EQ(RunAfterExtraction::check(c.name, dest, extracted, ids, program, why), c.why == R::None);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(program.path, c.why == R::None ? dest + "bin/run.sh" : "");
        EXPECT_EQ(program.isOpen(), c.why == R::None);
    }
    // The accepted program may now run; the file outside was not touched.
    EXPECT_NE(fs::status(dest + "bin/run.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(outside + "run.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
}

// Another process that can write the destination renames its own file
// over the program: before the check the program is refused, after it the
// file checked is the one that runs.
TEST(DataAfterRun, ProgramSwappedByAnotherProcessNeverRuns)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/d/";
    const std::string marks = tmp.path().toStdString() + "/";
    const std::string ours = "#!/bin/sh\necho ours >> \"" + marks + "ran.txt\"\n";
    const std::string theirs = "#!/bin/sh\necho theirs >> \"" + marks + "ran.txt\"\n";
    const auto plant = [&] {
        writeFile(dest + "go.sh", ours);
        writeFile(dest + "evil.sh", theirs);
        fs::permissions(dest + "evil.sh", fs::perms::owner_all);
        fs::remove(marks + "ran.txt");
    };
    const auto swap = [&] {
        runOther("mv", {"-f", QString::fromStdString(dest + "evil.sh"), QString::fromStdString(dest + "go.sh")});
    };

    // Swapped after it was written, before the check.
    plant();
    std::vector<SafeFiles::FileId> ids = idsOf({dest + "go.sh"});
    swap();
    RunAfterExtraction::Program program;
    R why = R::None;
    EXPECT_FALSE(RunAfterExtraction::check("go.sh", dest, {dest + "go.sh"}, ids, program, why));
    EXPECT_EQ(why, R::ProgramReplaced);
    EXPECT_FALSE(program.isOpen());
    EXPECT_FALSE(fs::exists(marks + "ran.txt"));
    // The one refused keeps the permissions it had: nothing was made executable.
    EXPECT_EQ(readFile(dest + "go.sh"), theirs);

    // Swapped between the check and the start.
    plant();
    ids = idsOf({dest + "go.sh"});
    RunAfterExtraction::Program checked;
    ASSERT_TRUE(RunAfterExtraction::check("go.sh", dest, {dest + "go.sh"}, ids, checked, why));
    swap();
    ASSERT_EQ(readFile(dest + "go.sh"), theirs);
    std::string error;
    EXPECT_TRUE(RunAfterExtraction::start(checked, {}, true, error)) << error;
    EXPECT_EQ(readFile(marks + "ran.txt"), "ours\n");
}

// Started by its descriptor: the arguments arrive word by word, nothing
// is expanded, and it runs in its own folder.
TEST(DataAfterRun, StartsTheCheckedFileWithItsWordsInItsFolder)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/d/";
    writeFile(dest + "sub/go.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > out.txt\npwd >> out.txt\n");
    RunAfterExtraction::Program program;
    ASSERT_TRUE(checkJustWritten(dest, "sub/go.sh", program));
    std::string error;
    ASSERT_TRUE(RunAfterExtraction::start(program, {"a b", "$HOME;x", "'q'"}, true, error)) << error;
    EXPECT_EQ(readFile(dest + "sub/out.txt"),
              "[a b]\n[$HOME;x]\n['q']\n" + fs::canonical(dest + "sub").string() + "\n");
}

TEST(DataAfterRun, StartFailureIsReported)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    const std::string path = dest + "not-a-program";
    writeFile(path, "\x01\x02 no format at all");
    RunAfterExtraction::Program program;
    ASSERT_TRUE(checkJustWritten(dest, "not-a-program", program));
    std::string error;
    EXPECT_FALSE(RunAfterExtraction::start(program, {}, true, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    RunAfterExtraction::Program unchecked;
    EXPECT_FALSE(RunAfterExtraction::start(unchecked, {}, true, error));
}

// A program that leaves a child running in the background: the wait lasts
// until the child has ended too.
TEST(DataAfterRun, WaitsForWhatTheProgramLeftRunning)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/d/";
    writeFile(dest + "data.txt", "read late");
    writeFile(dest + "go.sh", "#!/bin/sh\n(sleep 0.5; cat data.txt > late.txt) &\nexit 0\n");
    RunAfterExtraction::Program program;
    ASSERT_TRUE(checkJustWritten(dest, "go.sh", program));
    std::string error;
    ASSERT_TRUE(RunAfterExtraction::start(program, {}, true, error)) << error;
    EXPECT_EQ(readFile(dest + "late.txt"), "read late");
}

// What the program leaves running is waited for a while only: 3 s after a
// program that ran past its first 100 ms, 31 s after one that was over by
// then (a launcher handing over to the real installer).
TEST(DataAfterRun, WaitForWhatIsLeftRunningHasItsLimits)
{
    using namespace std::chrono;
    const struct
    {
        const char *what;
        std::string script;
        bool leftRunning;
        milliseconds atLeast, below;
    } cases[] = {
        {"a process that never ends, left by a program that ran a while",
         "#!/bin/sh\nsleep 0.3\nsleep 1000 >/dev/null 2>&1 &\necho $! > pid.txt\n", true, milliseconds(3200),
         milliseconds(20000)},
        {"a launcher over at once, its successor running longer than 3 s",
         "#!/bin/sh\n(sleep 4; cat data.txt > late.txt) >/dev/null 2>&1 &\n", false, milliseconds(4000),
         milliseconds(20000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const std::string dest = tmp.path().toStdString() + "/d/";
        writeFile(dest + "data.txt", "read late");
        writeFile(dest + "go.sh", c.script);
        RunAfterExtraction::Program program;
        ASSERT_TRUE(checkJustWritten(dest, "go.sh", program));
        std::string error;
        bool leftRunning = !c.leftRunning;
        const auto before = steady_clock::now();
        ASSERT_TRUE(RunAfterExtraction::start(program, {}, true, error, &leftRunning)) << error;
        const auto took = duration_cast<milliseconds>(steady_clock::now() - before);
        EXPECT_EQ(leftRunning, c.leftRunning);
        EXPECT_GE(took.count(), c.atLeast.count());
        EXPECT_LT(took.count(), c.below.count());
        if (c.leftRunning) {
            const pid_t left = static_cast<pid_t>(std::stol(readFile(dest + "pid.txt")));
            EXPECT_EQ(kill(left, SIGKILL), 0);
            waitpid(left, nullptr, 0);
        } else {
            EXPECT_EQ(readFile(dest + "late.txt"), "read late");
        }
    }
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
