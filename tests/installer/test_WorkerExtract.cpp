// The extraction worker: fixtures extract byte-identical, hostile archives
// stay inside their destination, damaged data leave no file behind, the
// overwrite rules, cancel, times and attributes.
#include "InstallerTestSupport.h"
#include "LhaTestWriter.h"

#include "installer/ExtractWorker.h"
#include "installer/lha/FileInputStream.h"
#include "installer/lha/FileTime.h"
#include "installer/InstallerTexts.h"
#include "installer/lha/LhaArchive.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TextId = InstallerTexts::TextId;

struct RunResult
{
    int exitCode = 0;
    int failures = 0;
    int abortFlag = 0;
    std::vector<std::string> extracted;
};

RunResult extractBytes(const std::string &bytes, const std::string &dest, FakeUi &ui, bool noQuestions = true,
                 ExtractWorker::Options opt = {})
{
    MemoryInputStream in(bytes.data(), bytes.size());
    uint64_t start = 0;
    if (!LhaArchive::findStart(in, start))
        start = 0;
    ExtractShared shared;
    shared.noQuestions = noQuestions;
    opt.destination = dest;
    ExtractWorker w(in, start, opt, shared, ui);
    RunResult r;
    r.exitCode = ui.runWithProgress([&] { return w.run(); }, bytes.size());
    r.failures = w.failures();
    r.abortFlag = shared.abortFlag;
    r.extracted = w.extractedFiles();
    return r;
}

RunResult extractFile(const std::string &path, const std::string &dest, FakeUi &ui)
{
    return extractBytes(readFile(path), dest, ui);
}

std::map<std::string, std::string> sourceTree()
{
    auto t = treeOf(fixtureDir() + "/src");
    t["emptydir/"] = ""; // made by the fixture script, not kept by git
    return t;
}

std::string archivePath(const std::string &name)
{
    return fixtureDir() + "/archives/" + name;
}

bool isStoredOnly(const std::string &name)
{
    return name.rfind("lh0_", 0) == 0 || name.rfind("names_", 0) == 0;
}

std::vector<std::string> allFixtures()
{
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(fixtureDir() + "/archives"))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

void checkFixture(const std::string &name)
{
    SCOPED_TRACE(name);
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    FakeUi ui;
    const RunResult r = extractFile(archivePath(name), dest, ui);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.failures, 0);
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0]);
    if (name.rfind("names_", 0) == 0) {
        EXPECT_EQ(readFile(dest + "データ/表示.csv"), readFile(fixtureDir() + "/names/データ/表示.csv"));
        return;
    }
    EXPECT_EQ(treeOf(dest), sourceTree());
    // The entry's time, not the time of extraction (level 0/1: two-second steps).
    struct stat st {};
    ASSERT_EQ(stat((dest + "readme.txt").c_str(), &st), 0);
    EXPECT_NEAR(static_cast<double>(st.st_mtime), 1561871109.0, 1.0);
    ASSERT_EQ(stat((dest + "emptydir").c_str(), &st), 0);
    EXPECT_NEAR(static_cast<double>(st.st_mtime), 1561871109.0, 1.0);
}

} // namespace

TEST(WorkerFixtures, StoredFixturesExtractByteIdentical)
{
    ScopedTz tz("UTC");
    int n = 0;
    for (const std::string &name : allFixtures())
        if (isStoredOnly(name)) {
            checkFixture(name);
            ++n;
        }
    EXPECT_EQ(n, 8);
}

// Needs the decoders for -lh1- .. -lh7-, -lzs-, -lz5-.
TEST(WorkerFixtures, CompressedFixturesExtractByteIdentical)
{
    SKIP_WITHOUT_DECODERS();
    ScopedTz tz("UTC");
    for (const std::string &name : allFixtures())
        if (!isStoredOnly(name))
            checkFixture(name);
}

// Our output equals lhasa's wherever lhasa reads the method (not -lh2-,
// -lh3-). The compressed ones need the decoders.
TEST(WorkerFixtures, SameOutputAsLhasa)
{
    const QString lhasa = QStandardPaths::findExecutable("lhasa");
    if (lhasa.isEmpty())
        GTEST_SKIP() << "lhasa is not installed";
    const bool decoders = decodersAvailable();
    int compared = 0;
    for (const std::string &name : allFixtures()) {
        if (name.rfind("lh2_", 0) == 0 || name.rfind("lh3_", 0) == 0 || name.rfind("names_", 0) == 0)
            continue;
        if (!decoders && !isStoredOnly(name))
            continue;
        SCOPED_TRACE(name);
        QTemporaryDir ours, theirs;
        FakeUi ui;
        extractFile(archivePath(name), ours.path().toStdString() + "/", ui);
        QProcess p;
        p.setWorkingDirectory(theirs.path());
        p.start(lhasa, {"xq", QString::fromStdString(archivePath(name))});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(treeOf(ours.path().toStdString()), treeOf(theirs.path().toStdString()));
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

namespace {

TestEntry file(const std::string &name, const std::string &data, int level = 2)
{
    TestEntry t;
    t.level = level;
    t.name = name;
    t.data = data;
    return t;
}

struct HostileCase
{
    const char *what;
    std::string archive;
    std::map<std::string, std::string> expectTree; // below the destination
    std::string expectMessage;                    // "" = none
    bool expectLogged = false;
    std::function<void(const std::string &dest, const std::string &outside)> prepare = {};
};

std::string msg16(const std::string &name)
{
    return InstallerTexts::fill(InstallerTexts::string(TextId::InvalidFileName), name);
}

std::vector<HostileCase> hostileCases()
{
    std::vector<HostileCase> c;
    const TestEntry ok = file("ok.txt", "fine");
    c.push_back({"parent folders dropped", buildArchive({file("..\\..\\x.txt", "x"), ok}),
                 {{"x.txt", "x"}, {"ok.txt", "fine"}}, ""});
    c.push_back({"parent folders with slashes", buildArchive({file("../../../x", "x", 0)}), {{"x", "x"}}, ""});
    c.push_back({"dots that are no parent", buildArchive({file("....\\y.txt", "y", 1)}),
                 {{"..../", ""}, {"..../y.txt", "y"}}, ""});
    c.push_back({"a folder then its parent", buildArchive({file("dir\\..\\..\\z", "z")}),
                 {{"dir/", ""}, {"dir/z", "z"}}, ""});
    c.push_back({"absolute path", buildArchive({file("/etc/x", "x")}), {{"etc/", ""}, {"etc/x", "x"}}, ""});
    c.push_back({"network path", buildArchive({file("\\\\srv\\sh\\w.txt", "w", 0)}),
                 {{"srv/", ""}, {"srv/sh/", ""}, {"srv/sh/w.txt", "w"}}, ""});
    c.push_back({"colon: skipped, the next still extracts", buildArchive({file("a:b.txt", "ab"), ok}),
                 {{"ok.txt", "fine"}}, msg16("a:b.txt")});
    c.push_back({"drive letter", buildArchive({file("C:\\c.txt", "c")}), {}, msg16("C:\\c.txt")});
    {
        TestEntry link = file("lnk|/etc/passwd", "");
        link.method = "-lhd-";
        c.push_back({"symbolic link entry", buildArchive({link}), {}, msg16("lnk|/etc/passwd")});
    }
    c.push_back({"only parent folders", buildArchive({file("..", "p")}), {}, msg16("..")});
    c.push_back({"empty name", buildArchive({file("", "p")}), {}, msg16("")});
    c.push_back({"embedded NUL", buildArchive({file(std::string("a\0b", 3), "p")}), {},
                 msg16(std::string("a\0b", 3))});
    c.push_back({"trailing blanks trimmed", buildArchive({file("t.txt  ", "t")}), {{"t.txt", "t"}}, ""});
    {
        TestEntry t = file(std::string(130, 'n'), "p");
        t.dir = std::string(131, 'd') + "\xFF";
        c.push_back({"path above 260 characters", buildArchive({t}), {},
                     msg16(std::string(131, 'd') + "\\" + std::string(130, 'n'))});
    }
    c.push_back({"an existing link is replaced, never written through",
                 buildArchive({file("link.txt", "new")}), {{"link.txt", "new"}}, "", false,
                 [](const std::string &dest, const std::string &outside) {
                     writeFile(outside + "target.txt", "keep");
                     ASSERT_EQ(symlink((outside + "target.txt").c_str(), (dest + "link.txt").c_str()), 0);
                 }});
    c.push_back({"a link to a folder is never entered", buildArchive({file("sub\\x.txt", "x")}),
                 {{"sub", "<link>"}}, InstallerTexts::string(TextId::DestinationForbidden), false,
                 [](const std::string &dest, const std::string &outside) {
                     ASSERT_EQ(symlink(outside.c_str(), (dest + "sub").c_str()), 0);
                 }});
    c.push_back({"an existing hard link is replaced, its other name keeps its data",
                 buildArchive({file("hard.txt", "new")}), {{"hard.txt", "new"}}, "", false,
                 [](const std::string &dest, const std::string &outside) {
                     writeFile(outside + "target.txt", "keep");
                     ASSERT_EQ(link((outside + "target.txt").c_str(), (dest + "hard.txt").c_str()), 0);
                 }});
    c.push_back({"a dangling link is replaced, nothing created outside",
                 buildArchive({file("dangle", "d")}), {{"dangle", "d"}}, "", false,
                 [](const std::string &dest, const std::string &outside) {
                     ASSERT_EQ(symlink((outside + "created").c_str(), (dest + "dangle").c_str()), 0);
                 }});
    {
        const std::string two = buildEntry(ok) + buildEntry(file("second.txt", "2"));
        c.push_back({"truncated header", two.substr(0, buildEntry(ok).size() + 12), {{"ok.txt", "fine"}}, "", true});
    }
    {
        TestEntry lie = file("lie.txt", "x");
        lie.statedSizeDelta = 300;
        c.push_back({"header size that lies", buildArchive({ok, lie}), {{"ok.txt", "fine"}}, "", true});
        TestEntry shortStated = file("short.txt", "the chain ends past the stated size");
        shortStated.statedSizeDelta = -2;
        c.push_back({"stated header size short of the chain", buildArchive({shortStated, ok}),
                     {{"short.txt", "the chain ends past the stated size"}, {"ok.txt", "fine"}}, "", false});
        TestEntry big = file("big.txt", "x");
        big.ext.push_back({0x7F, std::string(5000, 'e')});
        c.push_back({"overlong header", buildArchive({big}), {}, "", true});
    }
    {
        const std::string whole = buildEntry(file("cut.bin", std::string(3000, 'c')));
        c.push_back({"truncated data", whole.substr(0, whole.size() - 1000), {}, InstallerTexts::kCrcError, true});
        TestEntry huge = file("huge.bin", "12345");
        huge.unpacked = 0xFFFFFFF0;
        c.push_back({"unpacked size that lies", buildArchive({huge, ok}), {{"ok.txt", "fine"}},
                     InstallerTexts::kCrcError});
        TestEntry badCrc = file("bad.txt", "data");
        badCrc.crc = 0x1234;
        c.push_back({"wrong data CRC", buildArchive({badCrc, ok}), {{"ok.txt", "fine"}}, InstallerTexts::kCrcError});
    }
    {
        TestEntry unknown = file("u.bin", "packed");
        unknown.method = "-lhx-";
        TestEntry empty = file("e.bin", "");
        empty.method = "-lh8-";
        c.push_back({"unknown methods: empty passes, other fails", buildArchive({unknown, empty}), {{"e.bin", ""}},
                     InstallerTexts::kCrcError});
        TestEntry lz4 = file("s.bin", "stored as -lz4-", 1);
        lz4.method = "-lz4-";
        c.push_back({"-lz4- is stored", buildArchive({lz4}), {{"s.bin", "stored as -lz4-"}}, ""});
    }
    return c;
}

} // namespace

TEST(WorkerSafety, HostileArchivesStayInsideTheDestination)
{
    for (const HostileCase &hc : hostileCases()) {
        SCOPED_TRACE(hc.what);
        QTemporaryDir tmp;
        const std::string root = tmp.path().toStdString() + "/";
        const std::string dest = root + "dest/";
        const std::string outside = root + "outside/";
        std::filesystem::create_directories(dest);
        std::filesystem::create_directories(outside);
        if (hc.prepare)
            hc.prepare(dest, outside);
        const auto outsideBefore = treeOf(outside);
        FakeUi ui;
        const RunResult r = extractBytes(hc.archive, dest, ui);
        EXPECT_EQ(treeOf(dest), hc.expectTree);
        EXPECT_EQ(treeOf(outside), outsideBefore);
        // Nothing beside dest and outside.
        EXPECT_EQ(treeOf(root).size(), treeOf(dest).size() + outsideBefore.size() + 2);
        if (hc.expectMessage.empty()) {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        } else {
            EXPECT_TRUE(ui.told(hc.expectMessage)) << (ui.messages.empty() ? "no message" : ui.messages.front());
        }
        EXPECT_EQ(!ui.logged.empty(), hc.expectLogged);
        EXPECT_EQ(r.failures == 0, hc.expectMessage.empty() && !hc.expectLogged);
        EXPECT_EQ(ui.closes, 1);
    }
}

TEST(WorkerSafety, OneCorruptByteGivesCrcErrorAndNoPartialFile)
{
    const std::string a = readFile(archivePath("lh0_l2.lzh"));
    MemoryInputStream in(a.data(), a.size());
    LhaEntry e;
    LhaHeaderReader reader;
    uint64_t at = 0;
    while (reader.read(in, e)) {
        if (slashes(e.path) == "sub/pattern.bin")
            at = e.dataOffset + 1234;
        in.seek(e.dataOffset + e.packedSize);
    }
    ASSERT_NE(at, 0u);
    std::string bad = a;
    bad[at] ^= 0x40;
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    FakeUi ui;
    extractBytes(bad, dest, ui);
    EXPECT_EQ(ui.messages, std::vector<std::string>{InstallerTexts::kCrcError});
    auto expected = sourceTree();
    expected.erase("sub/pattern.bin");
    EXPECT_EQ(treeOf(dest), expected);
}

// Needs the decoders: a flipped byte in compressed data gives a CRC error
// or a table fault, and never a partial file.
TEST(WorkerSafety, CorruptCompressedDataLeavesNoPartialFile)
{
    SKIP_WITHOUT_DECODERS();
    for (const char *name : {"lh1_l1.lzh", "lh4_l2.lzh", "lh5_l2.lzh", "lh6_l0.lzh", "lh7_l3.lzh", "lzs_l2.lzh",
                             "lz5_l2.lzh"}) {
        SCOPED_TRACE(name);
        const std::string a = readFile(archivePath(name));
        MemoryInputStream in(a.data(), a.size());
        LhaEntry e;
        LhaHeaderReader reader;
        uint64_t at = 0;
        while (reader.read(in, e)) {
            if (slashes(e.path) == "sub/pattern.bin")
                at = e.dataOffset + e.packedSize / 2;
            in.seek(e.dataOffset + e.packedSize);
        }
        ASSERT_NE(at, 0u);
        std::string bad = a;
        bad[at] ^= 0x5A;
        QTemporaryDir tmp;
        const std::string dest = tmp.path().toStdString() + "/";
        FakeUi ui;
        extractBytes(bad, dest, ui);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_TRUE(ui.messages[0] == InstallerTexts::kCrcError || ui.messages[0].rfind("Bad table", 0) == 0)
            << ui.messages[0];
        EXPECT_FALSE(std::filesystem::exists(dest + "sub/pattern.bin"));
    }
}
