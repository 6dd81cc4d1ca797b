// Data's configuration: the command line, the configuration block, the
// destination rules and folder macros, and the end of its own image.
#include "InstallerTestSupport.h"

#include "installer/DataCommandLine.h"
#include "installer/Destination.h"
#include "installer/lha/FileInputStream.h"
#include "installer/lha/FileTime.h"
#include "installer/InstallerTexts.h"
#include "installer/SelfImage.h"
#include "installer/SfxConfig.h"
#include "installer/lha/TextCodec.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>

using TextId = InstallerTexts::TextId;

TEST(DataCommandLine, Table)
{
    QTemporaryDir tmp;
    const std::string existingFile = tmp.path().toStdString() + "/f.txt";
    writeFile(existingFile, "x");
    struct Case
    {
        const char *what;
        std::vector<std::string> words;
        bool empty, del, noDialog, open, noQuestions;
        std::string program, archive, destination;
    } cases[] = {
        {"nothing", {}, true, false, false, true, false, "", "", ""},
        {"all switches", {"/o", "/h", "/n", "/d", "a.lzh", "/tmp/d"}, false, true, true, false, true, "", "a.lzh",
         "/tmp/d"},
        {"any case", {"/O", "/H", "/N", "/D", "a.lzh"}, false, true, true, false, true, "", "a.lzh", ""},
        {"an absolute path is no switch", {"/home/u/x.lzh", "/hd"}, false, false, false, true, false, "",
         "/home/u/x.lzh", "/hd"},
        {"program", {"/e:setup.exe", "a.lzh"}, false, false, false, true, false, "setup.exe", "a.lzh", ""},
        {"quoted program", {"/E:\"my setup.exe\"", "a.lzh"}, false, false, false, true, false, "my setup.exe",
         "a.lzh", ""},
        {"/e without colon, other letters", {"/e", "/x", "/Q", "a.lzh"}, false, false, false, true, false, "",
         "a.lzh", ""},
        {"switches after the archive", {"a.lzh", "/o", "dst"}, false, false, false, true, true, "", "a.lzh", "dst"},
        {"a destination naming a file is not taken", {"a.lzh", existingFile}, false, false, false, true, false, "",
         "a.lzh", ""},
        {"more words are ignored", {"a.lzh", "d1", "d2"}, false, false, false, true, false, "", "a.lzh", "d1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DataCommandLine r = DataCommandLine::parse(c.words);
        EXPECT_EQ(r.empty, c.empty);
        EXPECT_EQ(r.deleteAfterRun, c.del);
        EXPECT_EQ(r.noFolderDialog, c.noDialog);
        EXPECT_EQ(r.openFolder, c.open);
        EXPECT_EQ(r.noQuestions, c.noQuestions);
        EXPECT_EQ(r.program, c.program);
        EXPECT_EQ(r.archive, c.archive);
        EXPECT_EQ(r.destination, c.destination);
    }
}

TEST(SfxConfigBlock, Parse)
{
    // The shipped block: silent, into the program's own folder.
    SfxConfig shipped;
    shipped.noQuestions = true;
    shipped.noFolderDialog = true;
    const std::string b = shipped.serialize();
    ASSERT_EQ(b.size(), 996u);
    EXPECT_EQ(b.substr(0, 8), "MIRVEL3U");
    SfxConfig c;
    ASSERT_TRUE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(b.data()), b.size(), c));
    EXPECT_TRUE(c.noQuestions);
    EXPECT_TRUE(c.noFolderDialog);
    EXPECT_FALSE(c.openFolder);
    EXPECT_FALSE(c.deleteAfterRun);
    EXPECT_EQ(c.archiveCrc, 0u);
    EXPECT_EQ(c.destination, "");
    EXPECT_EQ(c.program, "");

    // Every field at its offset, little-endian, texts in UTF-16.
    std::string raw(996, '\0');
    raw.replace(0, 8, "MIRVEL6U");
    auto putText = [&](size_t off, const std::u16string &s) {
        for (size_t i = 0; i < s.size(); ++i) {
            raw[off + 2 * i] = static_cast<char>(s[i] & 0xFF);
            raw[off + 2 * i + 1] = static_cast<char>(s[i] >> 8);
        }
    };
    putText(8, u"%temp%");
    putText(528, u"setup.exe /q");
    raw[784] = 1;
    raw[788] = 2; // any value but 0 sets a flag
    raw[792] = 1;
    raw[796] = 0;
    raw.replace(800, 4, std::string("\x78\x56\x34\x12", 4));
    putText(804, u"確認");
    putText(868, u"展開しますか？");
    ASSERT_TRUE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(raw.data()), raw.size(), c));
    EXPECT_EQ(c.variant, '6');
    EXPECT_EQ(c.destination, "%temp%");
    EXPECT_EQ(c.program, "setup.exe /q");
    EXPECT_TRUE(c.noQuestions);
    EXPECT_TRUE(c.openFolder);
    EXPECT_TRUE(c.deleteAfterRun);
    EXPECT_FALSE(c.noFolderDialog);
    EXPECT_EQ(c.archiveCrc, 0x12345678u);
    EXPECT_EQ(c.questionCaption, "確認");
    EXPECT_EQ(c.questionText, "展開しますか？");

    // Without a program: no delete after run, variant '3'.
    std::string noProg = raw;
    std::fill(noProg.begin() + 528, noProg.begin() + 784, '\0');
    ASSERT_TRUE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(noProg.data()), noProg.size(), c));
    EXPECT_EQ(c.variant, '3');
    EXPECT_FALSE(c.deleteAfterRun);

    // A text that fills its field without a terminator ends with the field.
    std::string full = b;
    putText(8, std::u16string(260, u'x'));
    full.replace(8, 520, raw.substr(8, 520));
    ASSERT_TRUE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(full.data()), full.size(), c));
    EXPECT_EQ(c.destination, std::string(260, 'x'));

    std::string badMagic = b;
    badMagic[7] = 'A';
    EXPECT_FALSE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(badMagic.data()), badMagic.size(), c));
    std::string otherVariant = b;
    otherVariant[6] = '9'; // not part of the magic
    EXPECT_TRUE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(otherVariant.data()), 996, c));
    EXPECT_FALSE(SfxConfig::parse(reinterpret_cast<const unsigned char *>(b.data()), 995, c));
}

TEST(DataDestination, ResolveTable)
{
    const std::string cwd = QDir::currentPath().toStdString();
    struct Case
    {
        const char *text;
        const char *archiveFolder;
        bool ok;
        std::string out;
    } cases[] = {
        {"", "/x/a/b/", true, "/x/a/b/"},
        {"sub", "/x/", true, "/x/sub/"},
        {"sub\\", "/x/", true, "/x/sub/"},
        {"../../y", "/a/b/", true, "/y/"},
        {"..\\..\\y", "/a/b/", true, "/y/"},
        {"../y", "/a/b/", true, "/a/y/"},
        {"../../../y", "/a/b/", false, ""},
        {"..", "/a/b/", true, "/a/"},
        {"./rel", "/a/b/", true, "/a/b/rel/"},
        {"/home/u/dst", "/a/b/", true, "/home/u/dst/"},
        {"/home/u/dst/", "/a/b/", true, "/home/u/dst/"},
        {"//srv/share", "/a/b/", true, "/srv/share/"},
        {"/", "/a/b/", true, "/"},
        {"dst  ", "/a/b/", true, "/a/b/dst/"},
        {"rel/sub", "/a/b/", true, cwd + "/rel/sub/"},
        {"?", "/a/b/", false, ""},
        {"/x/a*b", "/a/b/", false, ""},
        {"x|y", "/a/b/", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        EXPECT_EQ(Destination::resolve(c.text, c.archiveFolder, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(DataDestination, FolderMacros)
{
    TempHome home;
    const std::string desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    const std::string docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    const std::string temp = QDir::tempPath().toStdString();
    ASSERT_FALSE(desktop.empty());
    struct Case
    {
        const char *text;
        std::string out;
    } cases[] = {
        {"%Desktop%\\x", desktop + "\\x"},
        {"%MyDocuments%", docs},
        {"%temp%/t", temp + "/t"},
        {"%ProgramFiles%\\app", "\\app"},
        {"%SystemDir%", ""},
        {"%WinDir%x", "x"},
        {"%desktop%\\x", "\\x"}, // names are compared with case
        {"%Unknown%rest", "rest"},
        {"plain", "plain"},
        {"%unclosed", "%unclosed"},
        {"a%temp%", "a%temp%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Destination::expandMacros(c.text), c.out);
    }
}

TEST(DataDestination, TempFolderIsFreshAndPrivate)
{
    TempHome home;
    const std::string a = Destination::makeTempFolder("Data");
    const std::string b = Destination::makeTempFolder("Data");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    const std::string prefix = QDir::tempPath().toStdString() + "/~Data.";
    EXPECT_EQ(a.rfind(prefix, 0), 0u);
    struct stat st {};
    ASSERT_EQ(lstat(a.substr(0, a.size() - 1).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST(DataSelfImage, EndOfTheElfImage)
{
    const std::string self = SelfImage::ownPath();
    ASSERT_FALSE(self.empty());
    const std::string image = readFile(self);
    {
        FileInputStream in;
        ASSERT_TRUE(in.open(self));
        // The test program has nothing appended: its image is the whole file.
        EXPECT_EQ(SelfImage::imageEnd(in), image.size());
    }
    QTemporaryDir tmp;
    const std::string appended = tmp.path().toStdString() + "/prog";
    writeFile(appended, image + SfxConfig().serialize() + "archive bytes");
    FileInputStream in;
    ASSERT_TRUE(in.open(appended));
    EXPECT_EQ(SelfImage::imageEnd(in), image.size());

    writeFile(appended, "#!/bin/sh\necho not an ELF file\n");
    FileInputStream script;
    ASSERT_TRUE(script.open(appended));
    EXPECT_EQ(SelfImage::imageEnd(script), 0u);
    // An ELF header whose tables lie outside the file.
    std::string bad = image.substr(0, 64);
    writeFile(appended, bad);
    FileInputStream cut;
    ASSERT_TRUE(cut.open(appended));
    EXPECT_EQ(SelfImage::imageEnd(cut), 0u);
}

TEST(DataTexts, ReplaceQuestionLines)
{
    ScopedTz tz("Asia/Tokyo");
    // 2019-06-30 14:05:09 in Tokyo, a Sunday.
    const int64_t t = FileTime::fromUnix(1561871109);
    InstallerTexts::setJapanese(false);
    EXPECT_EQ(InstallerTexts::describeFile(t, 1234567), "1,234,567 Bytes\nModified: 06, 30, 2019,  14:05:09");
    EXPECT_EQ(InstallerTexts::describeFile(t, 999), "999 Bytes\nModified: 06, 30, 2019,  14:05:09");
    InstallerTexts::setJapanese(true);
    EXPECT_EQ(InstallerTexts::describeFile(t, 1000), "1,000 バイト\n2019年06月30日 日曜日、14:05:09");
    EXPECT_EQ(InstallerTexts::string(TextId::CannotOpenArchive), "書庫を開けません。");
    InstallerTexts::setJapanese(false);
    EXPECT_EQ(InstallerTexts::string(TextId::CannotOpenArchive), "Cannot open arhive.");
    // Archive text is put in as it stands, "%" signs and all.
    EXPECT_EQ(InstallerTexts::fill(InstallerTexts::string(TextId::InvalidFileName), "100%s%n.txt"),
              "100%s%n.txt\n\ninvalid filename.(skipped)");
    InstallerTexts::resetLanguage();
}
