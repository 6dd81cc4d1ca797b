// Data's main flow with a scripted user: its own file (image, block,
// archive), a named archive, the start question, the CRC-32 check, the
// destination and the exit codes.
#include "InstallerTestSupport.h"

#include "installer/lha/Crc32.h"
#include "installer/DataInstaller.h"
#include "installer/lha/FileInputStream.h"
#include "installer/InstallerTexts.h"
#include "installer/SelfImage.h"
#include "installer/SfxConfig.h"
#include "LhaTestWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <sys/stat.h>

namespace {

using TextId = InstallerTexts::TextId;

// A small ELF program to stand for Data's image.
std::string elfImage()
{
    const std::string image = readFile("/bin/true");
    FileInputStream in;
    if (!in.open("/bin/true"))
        return {};
    return image.substr(0, static_cast<size_t>(SelfImage::imageEnd(in)));
}

std::string fixture(const std::string &name)
{
    return readFile(fixtureDir() + "/archives/" + name);
}

SfxConfig shippedBlock()
{
    SfxConfig c;
    c.noQuestions = true;
    c.noFolderDialog = true;
    return c;
}

std::map<std::string, std::string> sourceTree()
{
    auto t = treeOf(fixtureDir() + "/src");
    t["emptydir/"] = "";
    return t;
}

} // namespace

TEST(DataInstaller, OwnFileExtractsIntoItsFolder)
{
    const std::string image = elfImage();
    ASSERT_GT(image.size(), 1000u);
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    const std::string self = folder + "Data";
    // The image holds method names too ("-lh5-"): the archive is found
    // behind the block all the same.
    writeFile(self, image + shippedBlock().serialize() + fixture("lh0_l1.lzh"));
    FakeUi ui;
    DataInstaller d(ui);
    EXPECT_EQ(d.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_TRUE(d.hadConfig());
    EXPECT_EQ(d.destination(), folder);
    auto expected = sourceTree();
    expected["Data"] = readFile(self);
    EXPECT_EQ(treeOf(folder), expected);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.opened.empty()); // the shipped block opens nothing
    EXPECT_TRUE(ui.okCancelAsked.empty());

    // A second run overwrites without asking.
    writeFile(folder + "readme.txt", "changed");
    FakeUi again;
    DataInstaller d2(again);
    EXPECT_EQ(d2.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_EQ(readFile(folder + "readme.txt"), readFile(fixtureDir() + "/src/readme.txt"));
    EXPECT_TRUE(again.replaceAsked.empty());
}

TEST(DataInstaller, BlockSettingsTable)
{
    const std::string image = elfImage();
    const std::string archive = fixture("lh0_l2.lzh");
    struct Case
    {
        const char *what;
        std::function<void(SfxConfig &)> edit;
        bool yesNoAnswer;
        int exitCode;
        std::string subfolder; // where the tree lands, "" = not extracted
        std::string message;
    };
    const std::vector<Case> cases = {
        {"destination below the program's folder", [](SfxConfig &c) { c.destination = "sub"; }, true,
         DataInstaller::kSuccess, "sub/", ""},
        {"start question answered yes", [](SfxConfig &c) { c.questionText = "Go?"; }, true, DataInstaller::kSuccess,
         "", ""},
        {"start question answered no", [](SfxConfig &c) { c.questionText = "Go?"; }, false,
         DataInstaller::kCancelled, "-", ""},
        {"right archive CRC", [&](SfxConfig &c) { c.archiveCrc = Crc32::of(archive.data(), archive.size()); },
         true, DataInstaller::kSuccess, "", ""},
        {"wrong archive CRC without a program: extracts, reports",
         [&](SfxConfig &c) { c.archiveCrc = Crc32::of(archive.data(), archive.size()) ^ 1; }, true,
         DataInstaller::kFailure, "", InstallerTexts::string(TextId::CrcCheckError)},
        {"wrong archive CRC with a program: stops",
         [&](SfxConfig &c) {
             c.archiveCrc = 1;
             c.program = "setup";
         },
         true, DataInstaller::kFailure, "-", InstallerTexts::string(TextId::CrcCheckError)},
        {"64-bit variant with a program", [](SfxConfig &c) {
             c.variant = '6';
             c.program = "setup";
         },
         true, DataInstaller::kFailure, "-", InstallerTexts::string(TextId::Needs64Bit)},
        {"64-bit variant without a program runs", [](SfxConfig &c) { c.variant = '6'; }, true,
         DataInstaller::kSuccess, "", ""},
        {"unusable destination falls back to the folder", [](SfxConfig &c) { c.destination = "a?b"; }, true,
         DataInstaller::kSuccess, "", ""},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        QTemporaryDir tmp;
        const std::string folder = tmp.path().toStdString() + "/";
        const std::string self = folder + "Data";
        SfxConfig c = shippedBlock();
        cs.edit(c);
        writeFile(self, image + c.serialize() + archive);
        FakeUi ui;
        ui.yesNoAnswer = cs.yesNoAnswer;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({}, self, self), cs.exitCode);
        if (cs.subfolder == "-") {
            EXPECT_FALSE(std::filesystem::exists(folder + "readme.txt"));
            EXPECT_FALSE(std::filesystem::exists(folder + "sub/readme.txt"));
        } else {
            EXPECT_EQ(readFile(folder + cs.subfolder + "readme.txt"), readFile(fixtureDir() + "/src/readme.txt"));
        }
        if (!cs.message.empty()) {
            EXPECT_TRUE(ui.told(cs.message));
        } else {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        }
        if (!c.questionText.empty()) {
            EXPECT_EQ(ui.yesNoAsked, std::vector<std::string>{"Go?"});
        }
        if (c.archiveCrc && c.variant != '6') {
            EXPECT_EQ(ui.crcEnds, 1);
        }
    }
}

TEST(DataInstaller, NamedArchive)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    const std::string archive = fixtureDir() + "/archives/lh0_l0.lzh";
    {
        SCOPED_TRACE("unattended into a new folder");
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", "/h", "/n", archive, root + "new/deeper"}), DataInstaller::kSuccess);
        EXPECT_EQ(treeOf(root + "new/deeper"), sourceTree());
        EXPECT_TRUE(ui.okCancelAsked.empty());
        EXPECT_TRUE(ui.opened.empty());
        EXPECT_FALSE(d.hadConfig());
    }
    {
        SCOPED_TRACE("a missing folder is asked for; Cancel creates nothing");
        FakeUi ui;
        ui.okCancelAnswer = false;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/h", archive, root + "asked"}), DataInstaller::kCancelled);
        ASSERT_EQ(ui.okCancelAsked.size(), 1u);
        EXPECT_EQ(ui.okCancelAsked[0], InstallerTexts::fill(InstallerTexts::string(TextId::CreateFolderQuestion), root + "asked/"));
        EXPECT_FALSE(std::filesystem::exists(root + "asked"));
    }
    {
        SCOPED_TRACE("the folder is opened afterwards unless /n");
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", archive, root + "opened"}), DataInstaller::kSuccess);
        EXPECT_EQ(ui.opened, std::vector<std::string>{root + "opened/"});
    }
    {
        SCOPED_TRACE("missing archive");
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", root + "nothing.lzh", root + "x"}), DataInstaller::kFailure);
        EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::string(TextId::CannotOpenArchive)});
    }
    {
        SCOPED_TRACE("not an archive");
        writeFile(root + "plain.txt", std::string(5000, 'p'));
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", root + "plain.txt", root + "x"}), DataInstaller::kFailure);
        EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::string(TextId::NotSupportedArchive)});
    }
    {
        SCOPED_TRACE("destination below a file, without the dialog");
        FakeUi ui;
        DataInstaller d(ui);
        writeFile(root + "afile", "f");
        EXPECT_EQ(d.run({"/o", "/h", archive, root + "afile/sub"}), DataInstaller::kFailure);
        EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::string(TextId::DestinationForbidden)
                                                        + "\n\nNot a directory"});
    }
    {
        SCOPED_TRACE("a damaged entry makes the run fail");
        std::string bad = readFile(archive);
        bad[bad.size() / 2] ^= 0x55;
        writeFile(root + "bad.lzh", bad);
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", "/n", root + "bad.lzh", root + "bad"}), DataInstaller::kFailure);
        EXPECT_FALSE(ui.messages.empty() && ui.logged.empty());
    }
}

TEST(DataInstaller, FileWithoutBlockIsSearchedFromItsStart)
{
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    const std::string self = folder + "Data";
    writeFile(self, elfImage() + fixture("lh0_l3.lzh"));
    FakeUi ui;
    DataInstaller d(ui);
    EXPECT_EQ(d.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_FALSE(d.hadConfig());
    EXPECT_EQ(readFile(folder + "sub/r.bin"), readFile(fixtureDir() + "/src/sub/r.bin"));
    // Nothing appended at all: ends without extracting.
    const std::string bare = folder + "Bare";
    writeFile(bare, elfImage());
    FakeUi ui2;
    DataInstaller d2(ui2);
    EXPECT_EQ(d2.run({}, bare, bare), DataInstaller::kFailure);
    EXPECT_TRUE(ui2.messages.empty());
}

// The destination dialog's answers: Cancel ends with nothing written, and a
// destination that cannot be used is asked for again from the archive's
// folder after the user was told why.
TEST(DataInstaller, DestinationDialogLoop)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    // The archive lies in a folder of the test's own: asked again, the
    // dialog offers that folder.
    const std::string archive = root + "in/pack.lzh";
    writeFile(archive, fixture("lh0_l2.lzh"));
    writeFile(root + "afile", "f");
    const std::string folder = root + "in/";
    const std::string deep = "../../../../../../../../../../../../../../../../../../../../x";
    struct Case
    {
        const char *what;
        std::vector<std::pair<bool, std::string>> answers;
        int exitCode;
        std::vector<std::string> messages;
        std::string landed; // where the tree went, "" = nowhere
    };
    const auto refusal = [](InstallerTexts::Refusal r, const std::string &text) {
        return InstallerTexts::fill(InstallerTexts::refusal(r), text);
    };
    const std::vector<Case> cases = {
        {"Cancel", {{false, ""}}, DataInstaller::kCancelled, {}, ""},
        {"OK as offered", {{true, ""}}, DataInstaller::kSuccess, {}, root + "offered/"},
        {"a typed folder", {{true, root + "typed"}}, DataInstaller::kSuccess, {}, root + "typed/"},
        {"forbidden character, then Cancel",
         {{true, "a?b"}, {false, ""}},
         DataInstaller::kCancelled,
         {refusal(InstallerTexts::Refusal::ForbiddenCharacter, "a?b")},
         ""},
        {"above the top, then a good one",
         {{true, deep}, {true, "good"}},
         DataInstaller::kSuccess,
         {refusal(InstallerTexts::Refusal::AboveTop, deep)},
         folder + "good/"},
        {"below a file, then OK on the archive's folder",
         {{true, root + "afile/sub"}, {true, ""}},
         DataInstaller::kSuccess,
         {InstallerTexts::string(TextId::DestinationForbidden) + "\n\nNot a directory"},
         folder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeUi ui;
        ui.destinationAnswers.assign(c.answers.begin(), c.answers.end());
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", "/n", archive, root + "offered"}), c.exitCode);
        EXPECT_EQ(ui.messages, c.messages);
        EXPECT_EQ(ui.destinationBaseName, "pack");
        // First the destination given, then, after each refusal, the
        // archive's folder.
        ASSERT_EQ(ui.destinationShown.size(), c.answers.size());
        EXPECT_EQ(ui.destinationShown[0], root + "offered");
        for (size_t i = 1; i < ui.destinationShown.size(); ++i)
            EXPECT_EQ(ui.destinationShown[i], folder);
        if (c.landed.empty()) {
            EXPECT_EQ(treeOf(root), (std::map<std::string, std::string>{
                                        {"afile", "f"}, {"in/", ""}, {"in/pack.lzh", fixture("lh0_l2.lzh")}}));
        } else {
            EXPECT_EQ(readFile(c.landed + "readme.txt"), readFile(fixtureDir() + "/src/readme.txt"));
            EXPECT_EQ(d.destination(), c.landed);
        }
        std::filesystem::remove_all(root + "typed");
        std::filesystem::remove_all(root + "offered");
        std::filesystem::remove_all(folder + "good");
        for (const char *f : {"readme.txt", "empty.dat", "sub", "emptydir"})
            std::filesystem::remove_all(folder + f);
    }
}

TEST(DataInstaller, UnusableDestinationWithoutTheDialogIsNotSilent)
{
    QTemporaryDir tmp;
    const std::string self = tmp.path().toStdString() + "/Data.run";
    SfxConfig c = shippedBlock();
    c.destination = "a|b";
    writeFile(self, elfImage() + c.serialize() + fixture("lh0_l2.lzh"));
    FakeUi ui;
    DataInstaller d(ui);
    EXPECT_EQ(d.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_EQ(d.destination(), tmp.path().toStdString() + "/");
    ASSERT_EQ(ui.logged.size(), 1u);
    const std::string why = InstallerTexts::refusal(InstallerTexts::Refusal::ForbiddenCharacter);
    EXPECT_EQ(ui.logged[0].rfind(InstallerTexts::fill(why, "a|b"), 0), 0u) << ui.logged[0];
}

namespace {

// An archive holding a script that notes each run (its arguments and
// working folder) in $HOME/ran.txt, and a data file beside it.
std::string programArchive()
{
    TestEntry script;
    script.name = "run.sh";
    script.dir = std::string("bin\xFF", 4);
    script.data = "#!/bin/sh\necho \"$# [$1] [$2] $(pwd)\" >> \"$HOME/ran.txt\"\n";
    TestEntry data;
    data.name = "data.txt";
    data.dir = std::string("bin\xFF", 4);
    data.data = "payload";
    TestEntry top;
    top.name = "top.txt";
    top.data = "top";
    return buildArchive({script, data, top});
}

std::vector<std::string> ranLines(const TempHome &home)
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(home.file("ran.txt").toStdString()));
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Entries of the temporary folder whose name starts with "~".
std::vector<std::string> tildeFolders()
{
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(QDir::tempPath().toStdString()))
        if (e.path().filename().string().rfind('~', 0) == 0)
            out.push_back(e.path().string());
    return out;
}

} // namespace

TEST(DataInstaller, ProgramInTempFolderRunsOnceAndLeavesNothing)
{
    TempHome home;
    QDir().mkpath(QDir::tempPath());
    QTemporaryDir tmp;
    const std::string self = tmp.path().toStdString() + "/Data.run";
    SfxConfig c = shippedBlock();
    c.destination = "%temp%";
    c.deleteAfterRun = true;
    c.program = "bin/run.sh one \"two words\"";
    writeFile(self, elfImage() + c.serialize() + programArchive());
    FakeUi ui;
    DataInstaller d(ui);
    EXPECT_EQ(d.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_TRUE(ui.logged.empty()) << ui.logged.front();
    const std::string temp = d.destination();
    EXPECT_EQ(temp.rfind(QDir::tempPath().toStdString() + "/~Data.run.", 0), 0u) << temp;
    EXPECT_EQ(d.programRun(), temp + "bin/run.sh");
    // Once, with its two arguments, from its own folder.
    EXPECT_EQ(ranLines(home), std::vector<std::string>{"2 [one] [two words] " + temp + "bin"});
    EXPECT_EQ(d.extractedFiles().size(), 3u);
    for (const std::string &f : d.extractedFiles())
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(tildeFolders().empty());

    // Offered in the dialog and cancelled there: the fresh folder goes too.
    c.noFolderDialog = false;
    writeFile(self, elfImage() + c.serialize() + programArchive());
    FakeUi cancelling;
    cancelling.destinationAnswers = {{false, ""}};
    DataInstaller d2(cancelling);
    EXPECT_EQ(d2.run({}, self, self), DataInstaller::kCancelled);
    ASSERT_EQ(cancelling.destinationShown.size(), 1u);
    EXPECT_EQ(cancelling.destinationShown[0].rfind(QDir::tempPath().toStdString() + "/~Data.run.", 0), 0u);
    EXPECT_TRUE(tildeFolders().empty());
    EXPECT_EQ(ranLines(home).size(), 1u);

    // Another folder chosen there: the fresh one goes; what was extracted
    // into the chosen folder is deleted after the run, its folders stay.
    const std::string chosen = tmp.path().toStdString() + "/chosen";
    FakeUi elsewhere;
    elsewhere.destinationAnswers = {{true, chosen}};
    DataInstaller d3(elsewhere);
    EXPECT_EQ(d3.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_TRUE(elsewhere.logged.empty()) << elsewhere.logged.front();
    EXPECT_TRUE(tildeFolders().empty());
    EXPECT_EQ(ranLines(home).size(), 2u);
    EXPECT_EQ(treeOf(chosen), (std::map<std::string, std::string>{{"bin/", ""}}));
}

TEST(DataInstaller, ProgramRefusals)
{
    TempHome home;
    using R = InstallerTexts::Refusal;
    struct Case
    {
        const char *what;
        std::string program;
        bool deleteAfterRun;
        R why;
        std::string shownName;
    } cases[] = {
        {"leaves the destination", "../bin/run.sh", false, R::ProgramOutside, "../bin/run.sh"},
        {"leaves it by a detour", "bin/../../x/run.sh -q", true, R::ProgramOutside, "bin/../../x/run.sh"},
        {"absolute", "/bin/sh -c true", false, R::ProgramOutside, "/bin/sh"},
        {"backslash absolute", "\\bin\\run.sh", false, R::ProgramOutside, "\\bin\\run.sh"},
        {"not in the archive", "bin/other.sh", true, R::ProgramNotExtracted, "bin/other.sh"},
        {"there before, not extracted now", "old.sh", false, R::ProgramNotExtracted, "old.sh"},
        {"a folder", "bin", false, R::ProgramNotExtracted, "bin"},
        {"setup information", "bin\\setup.inf", false, R::SetupInformation, "bin\\setup.inf"},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        QTemporaryDir tmp;
        const std::string folder = tmp.path().toStdString() + "/";
        writeFile(folder + "sub/old.sh", "#!/bin/sh\necho old >> \"$HOME/ran.txt\"\n");
        std::filesystem::permissions(folder + "sub/old.sh", std::filesystem::perms::owner_all);
        const std::string self = folder + "Data.run";
        SfxConfig c = shippedBlock();
        c.destination = "sub";
        c.program = cs.program;
        c.deleteAfterRun = cs.deleteAfterRun;
        writeFile(self, elfImage() + c.serialize() + programArchive());
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({}, self, self), DataInstaller::kFailure);
        EXPECT_EQ(ui.messages,
                  std::vector<std::string>{InstallerTexts::fill(InstallerTexts::refusal(cs.why), cs.shownName)});
        EXPECT_EQ(d.programRun(), "");
        EXPECT_FALSE(std::filesystem::exists(home.file("ran.txt").toStdString()));
        // Delete after run still removes what this run extracted, and only that.
        EXPECT_EQ(std::filesystem::exists(folder + "sub/top.txt"), !cs.deleteAfterRun);
        EXPECT_TRUE(std::filesystem::exists(folder + "sub/old.sh"));
    }
}

TEST(DataInstaller, ProgramWithoutDeleteRunsAndKeepsTheFiles)
{
    TempHome home;
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString() + "/";
    const std::string self = folder + "Data.run";
    SfxConfig c = shippedBlock();
    c.program = "bin\\run.sh solo";
    writeFile(self, elfImage() + c.serialize() + programArchive());
    FakeUi ui;
    DataInstaller d(ui);
    EXPECT_EQ(d.run({}, self, self), DataInstaller::kSuccess);
    EXPECT_TRUE(ui.opened.empty()); // a program replaces opening the folder
    // Not waited for: it ends on its own.
    for (int i = 0; i < 500 && ranLines(home).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ranLines(home), std::vector<std::string>{"1 [solo] [] " + folder + "bin"});
    EXPECT_EQ(readFile(folder + "bin/data.txt"), "payload");
}
