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

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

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
         DataInstaller::kFailure, "", InstallerTexts::string(18)},
        {"wrong archive CRC with a program: stops",
         [&](SfxConfig &c) {
             c.archiveCrc = 1;
             c.program = "setup";
         },
         true, DataInstaller::kFailure, "-", InstallerTexts::string(18)},
        {"64-bit variant with a program", [](SfxConfig &c) {
             c.variant = '6';
             c.program = "setup";
         },
         true, DataInstaller::kFailure, "-", InstallerTexts::string(22)},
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
        EXPECT_EQ(ui.okCancelAsked[0], InstallerTexts::fill(InstallerTexts::string(14), root + "asked/"));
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
        EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::string(12)});
    }
    {
        SCOPED_TRACE("not an archive");
        writeFile(root + "plain.txt", std::string(5000, 'p'));
        FakeUi ui;
        DataInstaller d(ui);
        EXPECT_EQ(d.run({"/o", root + "plain.txt", root + "x"}), DataInstaller::kFailure);
        EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::string(13)});
    }
    {
        SCOPED_TRACE("destination is a file");
        FakeUi ui;
        DataInstaller d(ui);
        writeFile(root + "afile", "f");
        EXPECT_EQ(d.run({"/o", archive, root + "afile/sub"}), DataInstaller::kFailure);
        EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::string(17)});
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

TEST(DataInstaller, TempDestinationIsAFreshFolder)
{
    TempHome home;
    QTemporaryDir tmp;
    const std::string self = tmp.path().toStdString() + "/Data";
    SfxConfig c = shippedBlock();
    c.destination = "%temp%";
    c.deleteAfterRun = true;
    c.program = "setup";
    writeFile(self, elfImage() + c.serialize() + fixture("lh0_l2.lzh"));
    FakeUi ui;
    DataInstaller d(ui);
    d.run({}, self, self);
    const std::string prefix = QDir::tempPath().toStdString() + "/~Data.";
    EXPECT_EQ(d.destination().rfind(prefix, 0), 0u) << d.destination();
    EXPECT_EQ(readFile(d.destination() + "readme.txt"), readFile(fixtureDir() + "/src/readme.txt"));
    // With a program and delete after run the written files are listed.
    EXPECT_EQ(d.extractedFiles().size(), 5u);
    std::filesystem::remove_all(d.destination());
}
