// The archive the build packs data/ into (scripts/make-data-archive.py) and
// the Data it makes: what Data extracts from it, what lhasa reads from it
// where lhasa is installed, and the same bytes from the same tree.
#include "InstallerTestSupport.h"

#include "installer/lha/FileInputStream.h"
#include "installer/SelfImage.h"
#include "installer/SfxConfig.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

QString writerScript()
{
    return sourceDir() + "/scripts/make-data-archive.py";
}

std::string dataSet()
{
    return (sourceDir() + "/data").toStdString();
}

ProcessOutcome runWriter(const std::string &folder, const std::string &archive, const QStringList &options = {})
{
    return runProcess("python3", QStringList{writerScript()} + options
                                     + QStringList{QString::fromStdString(folder), QString::fromStdString(archive)});
}

// A tree with what data/ lacks: an empty folder and file, deep folders,
// every byte value, cp932 names with 0x5C trail bytes, and a name whose
// header would be 256 bytes long, its size starting with a 0 byte.
const std::string kLongName = std::string(218, 'p') + ".txt";
const std::string kJapaneseFolder = "\xE8\xA1\xA8\xE3\x82\xBD"; // 表ソ: 95 5C 83 5C in cp932

std::map<std::string, std::string> makeTree(const std::string &root)
{
    std::string all;
    for (int i = 0; i < 1000; ++i)
        all += static_cast<char>(i * 7 & 0xFF);
    const std::map<std::string, std::string> files = {
        {"a.txt", "hello\r\n"},
        {"empty.dat", ""},
        {"bin/all.bin", all},
        {"deep/er/still/f.csv", "1,2,3\r\n"},
        {kLongName, "long"},
        {kJapaneseFolder + "/" + kJapaneseFolder + ".csv", "x\r\n"},
    };
    for (const auto &[rel, bytes] : files)
        writeFile(root + "/" + rel, bytes);
    fs::create_directories(root + "/hollow");
    return treeOf(root);
}

void setTime(const std::string &path, time_t seconds)
{
    const struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0) << path;
}

time_t mtimeOf(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// Every header of an archive, as the installer reads them.
std::vector<LhaEntry> headersOf(const std::string &archive, LhaHeaderReader::Result &last)
{
    MemoryInputStream in(archive.data(), archive.size());
    std::vector<LhaEntry> out;
    LhaEntry e;
    LhaHeaderReader reader;
    while (reader.read(in, e)) {
        out.push_back(e);
        if (!in.seek(e.dataOffset + e.packedSize))
            break;
    }
    last = reader.result();
    return out;
}

} // namespace

TEST(DataSetArchive, BuiltDataFillsItsFolderWithTheDataSet)
{
    // As tarnix refreshes the data folder: the shipped Data.run copied alone
    // into an empty folder (a file named Data would stand where the data
    // set's Data folder goes), started without arguments from another
    // folder, within the 10 s tarnix waits for it.
    TempHome home;
    const std::string folder = home.file("data-folder").toStdString();
    fs::create_directories(folder);
    const std::string copy = folder + "/Data.run";
    fs::copy_file((binDir() + "/Data.run").toStdString(), copy);
    const auto expected = treeOf(dataSet());
    ASSERT_GT(expected.size(), 3u);
    EXPECT_TRUE(expected.count("Data/") && expected.count("Data_c/") && expected.count("Data_ref/"));
    auto extractedTree = [&] {
        auto t = treeOf(folder);
        t.erase("Data.run");
        return t;
    };
    QElapsedTimer clock;
    clock.start();
    ProcessOutcome o = runProcess(QString::fromStdString(copy), {}, home.path());
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Data says everything it tells or asks on stderr as well.
    EXPECT_EQ(o.err.find("Data:"), std::string::npos) << o.err;
    EXPECT_EQ(extractedTree(), expected);

    // Again over a changed tree: every file is replaced without a question
    // (offscreen, a question would say so on stderr).
    std::string changed;
    for (const auto &[rel, bytes] : expected) {
        if (rel.back() != '/' && !bytes.empty()) {
            writeFile(folder + "/" + rel, "changed");
            if (changed.empty())
                changed = rel;
        }
    }
    ASSERT_FALSE(changed.empty());
    o = runProcess(QString::fromStdString(copy), {}, home.path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("Data:"), std::string::npos) << o.err;
    EXPECT_EQ(extractedTree(), expected);
}

TEST(DataSetArchive, DataExtractsWhatTheWriterPacked)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    const auto tree = makeTree(root + "/src");
    // Each file's own time, when asked for.
    time_t t = 1234567890;
    std::map<std::string, time_t> times;
    for (const auto &[rel, bytes] : tree) {
        if (rel.back() != '/') {
            setTime(root + "/src/" + rel, t);
            times[rel] = t;
            t += 3601;
        }
    }
    const std::string archive = root + "/a.lzh";
    ProcessOutcome o = runWriter(root + "/src", archive, {"--file-times"});
    ASSERT_EQ(o.exitCode, 0) << o.err;

    // Every header reads, the long name's with its padding byte, and one
    // 0 byte ends the archive.
    const std::string bytes = readFile(archive);
    LhaHeaderReader::Result last{};
    const std::vector<LhaEntry> entries = headersOf(bytes, last);
    EXPECT_EQ(last, LhaHeaderReader::Result::End);
    EXPECT_EQ(entries.size(), tree.size());
    EXPECT_EQ(bytes.back(), '\0');
    bool sawPadded = false;
    for (const LhaEntry &e : entries) {
        EXPECT_EQ(e.level, 2);
        EXPECT_STREQ(e.method, e.isDirectory() ? "-lhd-" : "-lh0-");
        sawPadded |= e.headerSize == 257 && e.path == kLongName;
    }
    EXPECT_TRUE(sawPadded);

    const std::string dest = root + "/out";
    o = runProcess(binDir() + "/Data.run", {"/o", "/h", "/n", QString::fromStdString(archive), QString::fromStdString(dest)});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(treeOf(dest), tree);
    for (const auto &[rel, when] : times)
        EXPECT_EQ(mtimeOf(dest + "/" + rel), when) << rel;
}

TEST(DataSetArchive, LhasaReadsTheSameTree)
{
    const QString lhasa = QStandardPaths::findExecutable("lhasa");
    if (lhasa.isEmpty())
        GTEST_SKIP() << "lhasa is not installed";
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    auto crafted = makeTree(root + "/src");
    // lhasa writes the names' cp932 bytes as they are.
    std::map<std::string, std::string> craftedAsLhasa;
    for (auto &[rel, bytes] : crafted) {
        std::string name = rel;
        for (size_t at; (at = name.find(kJapaneseFolder)) != std::string::npos;)
            name.replace(at, kJapaneseFolder.size(), "\x95\x5C\x83\x5C");
        craftedAsLhasa[name] = bytes;
    }
    const struct
    {
        std::string folder;
        std::map<std::string, std::string> expected;
    } cases[] = {{dataSet(), treeOf(dataSet())}, {root + "/src", craftedAsLhasa}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string archive = root + "/" + std::to_string(n) + ".lzh";
        const std::string out = root + "/x" + std::to_string(n++);
        fs::create_directories(out);
        ProcessOutcome o = runWriter(c.folder, archive);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        o = runProcess(lhasa, {"t", QString::fromStdString(archive)});
        EXPECT_EQ(o.exitCode, 0) << o.err;
        o = runProcess(lhasa, {"xq", QString::fromStdString(archive)}, QString::fromStdString(out));
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(treeOf(out), c.expected);
    }
}

TEST(DataSetArchive, SameTreeSameBytes)
{
    // Twice from data/, and once from a copy whose files carry other times
    // (the default time is fixed, whatever the checkout did to the files).
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    const std::string copy = root + "/copy";
    fs::copy(dataSet(), copy, fs::copy_options::recursive);
    for (const auto &entry : fs::recursive_directory_iterator(copy))
        setTime(entry.path().string(), 1000000000);
    for (const char *name : {"1.lzh", "2.lzh"}) {
        const ProcessOutcome o = runWriter(dataSet(), root + "/" + name);
        ASSERT_EQ(o.exitCode, 0) << o.err;
    }
    const ProcessOutcome o = runWriter(copy, root + "/3.lzh");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string first = readFile(root + "/1.lzh");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(readFile(root + "/2.lzh"), first);
    EXPECT_EQ(readFile(root + "/3.lzh"), first);
    // And the build put exactly that archive, once, behind the block.
    const std::string program = (binDir() + "/Data.run").toStdString();
    FileInputStream in;
    ASSERT_TRUE(in.open(program));
    const uint64_t imageEnd = SelfImage::imageEnd(in);
    ASSERT_GT(imageEnd, 0u);
    const std::string data = readFile(program);
    ASSERT_EQ(data.size(), imageEnd + SfxConfig::kSize + first.size());
    EXPECT_EQ(data.substr(data.size() - first.size()), first);
}

TEST(DataSetArchive, RefusesWhatDataCouldNotGiveBack)
{
    // Each tree holds one thing the installer would not give back as it is;
    // the writer says which and leaves an archive already there alone.
    const struct
    {
        const char *what;
        std::function<void(const std::string &)> make;
        const char *named;
    } cases[] = {
        {"a name outside cp932", [](const std::string &r) { writeFile(r + "/caf\xC3\xA9.txt", "x"); }, "caf"},
        {"a one-way cp932 character", [](const std::string &r) { writeFile(r + "/\xE3\x80\x9C.txt", "x"); },
         ".txt"},
        {"a character Data refuses", [](const std::string &r) { writeFile(r + "/sub/a:b.txt", "x"); }, "a:b"},
        {"a backslash", [](const std::string &r) { writeFile(r + "/a\\b.txt", "x"); }, "b.txt"},
        {"a link", [](const std::string &r) { fs::create_symlink("/etc/passwd", r + "/link"); }, "link"},
        {"a path over 260 characters",
         [](const std::string &r) { writeFile(r + "/" + std::string(200, 'd') + "/" + std::string(70, 'f'), "x"); },
         "ddd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const std::string root = tmp.path().toStdString();
        writeFile(root + "/src/fine.txt", "fine");
        c.make(root + "/src");
        writeFile(root + "/a.lzh", "earlier");
        const ProcessOutcome o = runWriter(root + "/src", root + "/a.lzh");
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
        EXPECT_EQ(readFile(root + "/a.lzh"), "earlier");
        int files = 0;
        for ([[maybe_unused]] const auto &e : fs::directory_iterator(root))
            ++files;
        EXPECT_EQ(files, 2) << "no leftover beside the archive";
    }
}
