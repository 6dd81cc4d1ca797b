// The Data program as a process on Qt's offscreen platform: unattended
// extraction, failures in the exit status and on stderr, and a
// self-extracting copy started without arguments.
#include "InstallerTestSupport.h"

#include "installer/lha/FileInputStream.h"
#include "installer/SelfImage.h"
#include "installer/SfxConfig.h"
#include "LhaTestWriter.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLibraryInfo>

#include <csignal>

namespace {

std::string dataProgram()
{
    return (binDir() + "/Data.run").toStdString();
}

using Outcome = ProcessOutcome;

Outcome runData(const std::string &program, const QStringList &args, const QString &cwd = {},
               const std::map<QString, QString> &extraEnv = {})
{
    return runProcess(QString::fromStdString(program), args, cwd, extraEnv);
}

std::map<std::string, std::string> sourceTree()
{
    auto t = treeOf(fixtureDir() + "/src");
    t["emptydir/"] = "";
    return t;
}

// A program file written anew, as a fresh file renamed over the old one:
// the system may still count a program that has only just ended as
// running for a moment, and refuses to write into it then (text file
// busy); written in place, the old program would run again.
void writeProgram(const std::string &path, const std::string &bytes)
{
    const std::string fresh = path + ".new";
    writeFile(fresh, bytes);
    ASSERT_EQ(std::filesystem::file_size(fresh), bytes.size());
    std::filesystem::permissions(fresh, std::filesystem::perms::owner_all);
    std::filesystem::rename(fresh, path);
}

// A self-extracting copy of Data at copy: its image, block and archive.
void writeSelfExtracting(const std::string &copy, const SfxConfig &block, const std::string &archive)
{
    FileInputStream in;
    ASSERT_TRUE(in.open(dataProgram()));
    const uint64_t end = SelfImage::imageEnd(in);
    ASSERT_GT(end, 0u);
    writeProgram(copy, readFile(dataProgram()).substr(0, static_cast<size_t>(end)) + block.serialize() + archive);
}

// A block that runs program unattended from destination and deletes what
// was extracted afterwards.
SfxConfig runBlock(const std::string &program, const std::string &destination = "%temp%")
{
    SfxConfig block;
    block.noQuestions = true;
    block.noFolderDialog = true;
    block.destination = destination;
    block.deleteAfterRun = true;
    block.program = program;
    return block;
}

TestEntry entryOf(const std::string &name, const std::string &data)
{
    TestEntry t;
    t.name = name;
    t.data = data;
    return t;
}

// The fresh "~" folders left in the temporary folder.
QStringList tempFolders()
{
    return QDir(QDir::tempPath()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

TEST(DataProcess, UnattendedExtraction)
{
    ASSERT_TRUE(std::filesystem::exists(dataProgram()));
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/out";
    const Outcome o = runData(dataProgram(), {"/o", "/h", "/n",
                                              QString::fromStdString(fixtureDir() + "/archives/lh0_l2.lzh"),
                                              QString::fromStdString(dest)});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(treeOf(dest), sourceTree());
}

// Needs the decoders: the program the installer ships packs with -lh5-.
TEST(DataProcess, UnattendedCompressedExtraction)
{
    SKIP_WITHOUT_DECODERS();
    QTemporaryDir tmp;
    for (const char *name : {"lh5_l2.lzh", "cli_l1.lzh", "lh7_l3.lzh"}) {
        SCOPED_TRACE(name);
        const std::string dest = tmp.path().toStdString() + "/" + name;
        const Outcome o = runData(dataProgram(), {"/O", "/H", "/N",
                                                  QString::fromStdString(fixtureDir() + "/archives/" + name),
                                                  QString::fromStdString(dest)});
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(treeOf(dest), sourceTree());
    }
}

TEST(DataProcess, FailuresShowInTheExitStatusAndOnStderr)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    std::string bad = readFile(fixtureDir() + "/archives/lh0_l2.lzh");
    bad[bad.size() - 20] ^= 0x01; // inside the last file's data
    writeFile(root + "bad.lzh", bad);
    Outcome o = runData(dataProgram(), {"/o", "/h", "/n", QString::fromStdString(root + "bad.lzh"),
                                        QString::fromStdString(root + "out")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("CRC Error!"), std::string::npos) << o.err;

    o = runData(dataProgram(), {"/o", "/h", "/n", QString::fromStdString(root + "missing.lzh"),
                                QString::fromStdString(root + "out2")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("Cannot open arhive."), std::string::npos) << o.err;
}

TEST(DataProcess, SelfExtractingCopyWithoutArguments)
{
    // Data's image (anything the build appended cut off) + the shipped block
    // + an archive, alone in an empty folder.
    SfxConfig block;
    block.noQuestions = true;
    block.noFolderDialog = true;
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    const std::string copy = folder + "Data.run";
    writeSelfExtracting(copy, block, readFile(fixtureDir() + "/archives/lh0_l1.lzh"));
    QTemporaryDir elsewhere; // started from another working folder, as Tarnix does
    Outcome o = runData(copy, {}, elsewhere.path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    auto expected = sourceTree();
    expected["Data.run"] = readFile(copy);
    EXPECT_EQ(treeOf(folder), expected);
    EXPECT_TRUE(treeOf(elsewhere.path().toStdString()).empty());
    // Again: overwrites without a question.
    writeFile(folder + "sub/r.bin", "changed");
    o = runData(copy, {}, elsewhere.path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(readFile(folder + "sub/r.bin"), readFile(fixtureDir() + "/src/sub/r.bin"));
}

// The program a block names, run by Data itself: once, with its arguments,
// from the fresh temporary folder, which is gone afterwards.
TEST(DataProcess, ProgramAfterExtractionInTheTemporaryFolder)
{
    TempHome home;
    QDir().mkpath(QDir::tempPath());
    TestEntry script;
    script.name = "go.sh";
    script.data = "#!/bin/sh\necho \"$# [$1] [$2]\" >> \"$HOME/ran.txt\"\n";
    TestEntry other;
    other.name = "other.txt";
    other.data = "x";
    SfxConfig block = runBlock("go.sh \"a b\" c");
    const std::string copy = home.file("Data.run").toStdString();
    writeSelfExtracting(copy, block, buildArchive({script, other}));
    const Outcome o = runData(copy, {}, home.path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(readFile(home.file("ran.txt").toStdString()), "2 [a b] [c]\n");
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // A program that leaves the destination is refused, and says so.
    block.program = "../go.sh";
    writeSelfExtracting(copy, block, buildArchive({script, other}));
    const Outcome refused = runData(copy, {}, home.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("'../go.sh' is not run"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(home.file("ran.txt").toStdString()), "2 [a b] [c]\n");
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// When the build appended the data set: the shipped block sits at the end
// of the image and the archive's first header right behind it.
TEST(DataProcess, AssembledProgramCarriesItsArchive)
{
    FileInputStream in;
    ASSERT_TRUE(in.open(dataProgram()));
    const uint64_t end = SelfImage::imageEnd(in);
    ASSERT_GT(end, 0u);
    if (end == in.size())
        GTEST_SKIP() << "no data set was appended (no data/ folder at build time)";
    unsigned char block[SfxConfig::kSize];
    ASSERT_TRUE(in.seek(end));
    ASSERT_EQ(in.read(block, sizeof block), sizeof block);
    SfxConfig c;
    ASSERT_TRUE(SfxConfig::parse(block, sizeof block, c));
    EXPECT_TRUE(c.noQuestions);
    EXPECT_TRUE(c.noFolderDialog);
    EXPECT_FALSE(c.openFolder);
    EXPECT_TRUE(c.destination.empty());
    EXPECT_TRUE(c.program.empty());
    LhaEntry e;
    ASSERT_TRUE(in.seek(end + SfxConfig::kSize));
    EXPECT_TRUE(LhaHeaderReader().read(in, e));
}

// A second process that can write the destination waits for the program
// to appear and renames its own file over it while the rest of the archive
// is still being extracted: Data refuses to run it, says why and fails.
TEST(DataProcess, ProgramSwappedDuringExtractionIsNotRun)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    const std::string dest = root + "out";
    writeFile(root + "evil.sh", "#!/bin/sh\ntouch \"" + root + "evil-ran\"\n");
    std::filesystem::permissions(root + "evil.sh", std::filesystem::perms::owner_all);
    // The large entry after the program gives the other process its moment.
    writeFile(root + "a.lzh",
              buildArchive({entryOf("go.sh", "#!/bin/sh\ntouch \"" + root + "ours-ran\"\n"),
                            entryOf("big.bin", std::string(48u << 20, 'b'))}));
    QProcess other;
    other.start("sh", {"-c", "until [ -e \"$1\" ]; do :; done; mv -f \"$2\" \"$1\" && touch \"$3\"", "sh",
                       QString::fromStdString(dest + "/go.sh"), QString::fromStdString(root + "evil.sh"),
                       QString::fromStdString(root + "swapped")});
    ASSERT_TRUE(other.waitForStarted());
    const Outcome o = runData(dataProgram(), {"/o", "/h", "/n", "/e:go.sh", QString::fromStdString(root + "a.lzh"),
                                              QString::fromStdString(dest)});
    if (!other.waitForFinished(10000)) {
        other.kill();
        other.waitForFinished();
    }
    ASSERT_TRUE(std::filesystem::exists(root + "swapped")) << "the other process did not get to swap";
    EXPECT_FALSE(std::filesystem::exists(root + "evil-ran"));
    EXPECT_FALSE(std::filesystem::exists(root + "ours-ran"));
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("another file has taken the place"), std::string::npos) << o.err;
}

// The program starts a child that goes on reading an extracted file after
// the program itself has ended: the clean-up waits for the child.
TEST(DataProcess, CleanUpWaitsForWhatTheProgramLeftRunning)
{
    TempHome home;
    QDir().mkpath(QDir::tempPath());
    const std::string copy = home.file("Data.run").toStdString();
    writeSelfExtracting(copy, runBlock("go.sh"),
                        buildArchive({entryOf("go.sh", "#!/bin/sh\n(sleep 0.7; cat data.txt > \"$HOME/late.txt\") &\n"),
                                      entryOf("data.txt", "still here")}));
    const Outcome o = runData(copy, {}, home.path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(readFile(home.file("late.txt").toStdString()), "still here");
    EXPECT_TRUE(tempFolders().isEmpty());
}

// A process the program leaves running for good does not keep Data
// waiting for ever: Data stops waiting after a while and says so; the
// files that process may still use are not deleted under it, and the run
// fails because its clean-up was not done.
TEST(DataProcess, ProcessThatNeverEndsDoesNotKeepDataWaiting)
{
    TempHome home;
    QDir().mkpath(QDir::tempPath());
    const std::string copy = home.file("Data.run").toStdString();
    writeSelfExtracting(copy, runBlock("go.sh"),
                        buildArchive({entryOf("go.sh", "#!/bin/sh\nsleep 0.3\nsleep 1000 >/dev/null 2>&1 &\n"
                                                       "echo $! > \"$HOME/pid.txt\"\n")}));
    QElapsedTimer took;
    took.start();
    const Outcome o = runData(copy, {}, home.path());
    EXPECT_LT(took.elapsed(), 20000);
    const pid_t left = static_cast<pid_t>(std::stol(readFile(home.file("pid.txt").toStdString())));
    EXPECT_EQ(kill(left, 0), 0) << "the process left running was ended";
    kill(left, SIGKILL);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("still runs"), std::string::npos) << o.err;
    const QStringList kept = tempFolders();
    ASSERT_EQ(kept.size(), 1) << o.err;
    const QString folder = QDir::tempPath() + "/" + kept.first();
    EXPECT_TRUE(QFileInfo::exists(folder + "/go.sh")) << "a file was deleted under a running process";
    QDir(folder).removeRecursively();
}

// A clean-up that fails fails the run, in the temporary folder as in a
// destination of the user's: the program puts a folder with a file of its
// own where an extracted file was, so that name cannot go (whoever runs
// the test, root included).
TEST(DataProcess, FailedCleanUpFailsTheRun)
{
    TempHome home;
    QDir().mkpath(QDir::tempPath());
    const std::string archive =
        buildArchive({entryOf("go.sh", "#!/bin/sh\nrm sub/x.txt && mkdir sub/x.txt && echo kept > sub/x.txt/own\n"), entryOf("sub/x.txt", "x")});
    for (const bool temp : {true, false}) {
        SCOPED_TRACE(temp ? "temporary folder" : "named destination");
        const std::string dest = home.file("dest").toStdString();
        const std::string copy = home.file("Data.run").toStdString();
        writeSelfExtracting(copy, runBlock("go.sh", temp ? "%temp%" : dest), archive);
        const Outcome o = runData(copy, {}, home.path());
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_NE(o.err.find("not deleted:"), std::string::npos) << o.err;
        // Let the test's own folder go.
        const QString left = temp && !tempFolders().isEmpty() ? QDir::tempPath() + "/" + tempFolders().first()
                                                               : QString::fromStdString(dest);
        EXPECT_EQ(readFile((left + "/sub/x.txt/own").toStdString()), "kept\n");
        std::filesystem::remove_all(left.toStdString());
    }
}

// A plugin placed beside Data.run (the platform theme a GNOME desktop
// asks for; on the offscreen platform it is asked for by name) is never
// loaded: not when the plugin path variable names that folder, nor when a
// qt.conf beside Data.run names a plugin folder there (its platforms
// taken from the system, so that the theme would really be reached) or
// puts Qt's prefix there; Data reads its own built-in qt.conf. Data still
// extracts.
TEST(DataProcess, PluginBesideDataIsNeverLoaded)
{
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    SfxConfig block;
    block.noQuestions = true;
    block.noFolderDialog = true;
    writeSelfExtracting(folder + "Data.run", block, buildArchive({entryOf("a.txt", "a")}));
    for (const char *kind : {"platformthemes", "platforms", "styles"}) {
        std::filesystem::create_directories(folder + kind);
        std::filesystem::copy_file(DATA_PLANTED_PLUGIN, folder + kind + "/libplanted.so");
    }
    const std::string planted = folder + "plugins/";
    std::filesystem::create_directories(planted + "platformthemes");
    std::filesystem::copy_file(DATA_PLANTED_PLUGIN, planted + "platformthemes/libplanted.so");
    std::filesystem::create_directory_symlink(
        QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms", planted + "platforms");
    const std::string marker = folder + "marker";
    struct Case
    {
        const char *what;
        std::map<QString, QString> env;
        std::string qtConf; // beside Data.run when not empty
    } cases[] = {
        {"theme asked for by name", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}, ""},
        {"folder in the plugin path variable", {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"QT_PLUGIN_PATH", tmp.path()}}, ""},
        {"qt.conf naming a plugin folder", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}, "[Paths]\nPlugins=" + planted + "\n"},
        {"qt.conf naming a prefix (plugins/ below it)", {{"QT_QPA_PLATFORMTHEME", "gtk3"}},
         "[Paths]\nPrefix=" + folder + "\n"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.env["PLANTED_PLUGIN_MARKER"] = QString::fromStdString(marker);
        std::filesystem::remove(folder + "qt.conf");
        if (!c.qtConf.empty())
            writeFile(folder + "qt.conf", c.qtConf);
        std::filesystem::remove(folder + "a.txt");
        QTemporaryDir elsewhere;
        const Outcome o = runData(folder + "Data.run", {}, elsewhere.path(), c.env);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(readFile(folder + "a.txt"), "a");
        EXPECT_FALSE(std::filesystem::exists(marker));
        std::filesystem::remove(marker);
    }
}
