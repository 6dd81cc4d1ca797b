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

namespace {

// A block of 996 bytes with the shipped values, edited byte by byte.
struct RawBlock
{
    std::string bytes;
    RawBlock()
    {
        SfxConfig shipped;
        shipped.noQuestions = true;
        shipped.noFolderDialog = true;
        bytes = shipped.serialize();
    }
    RawBlock &text(size_t off, const std::u16string &s)
    {
        for (size_t i = 0; i < s.size(); ++i) {
            bytes[off + 2 * i] = static_cast<char>(s[i] & 0xFF);
            bytes[off + 2 * i + 1] = static_cast<char>(s[i] >> 8);
        }
        return *this;
    }
    RawBlock &byte(size_t off, char v)
    {
        bytes[off] = v;
        return *this;
    }
    RawBlock &clear(size_t off, size_t n)
    {
        std::fill(bytes.begin() + off, bytes.begin() + off + n, '\0');
        return *this;
    }
};

} // namespace

TEST(SfxConfigBlock, ParseTable)
{
    SfxConfig everyField;
    everyField.variant = '6';
    everyField.destination = "%temp%";
    everyField.program = "setup.exe /q";
    everyField.noQuestions = true;
    everyField.openFolder = true;
    everyField.deleteAfterRun = true;
    everyField.archiveCrc = 0x12345678;
    everyField.questionCaption = "確認";
    everyField.questionText = "展開しますか？";
    SfxConfig shipped;
    shipped.noQuestions = true;
    shipped.noFolderDialog = true;
    SfxConfig full = shipped; // every text filling its field, no terminator
    full.destination = std::string(260, 'd');
    full.program = std::string(128, 'p');
    full.questionCaption = std::string(32, 'c');
    full.questionText = std::string(64, 'q');
    SfxConfig sixNoProgram = everyField;
    sixNoProgram.program.clear();
    sixNoProgram.variant = '3';
    sixNoProgram.deleteAfterRun = false;
    SfxConfig leftOver = shipped; // bytes after the terminator are ignored
    leftOver.destination = "ab";

    struct Case
    {
        const char *what;
        std::string bytes;
        bool ok;
        SfxConfig expected;
    };
    const RawBlock every = RawBlock()
                               .byte(6, '6')
                               .text(8, u"%temp%")
                               .text(528, u"setup.exe /q")
                               .byte(788, 2) // any value but 0 sets a flag
                               .byte(792, 1)
                               .byte(796, 0)
                               .text(800, u"\x5678\x1234")
                               .text(804, u"確認")
                               .text(868, u"展開しますか？");
    const Case cases[] = {
        {"the shipped block", RawBlock().bytes, true, shipped},
        {"every field at its offset", every.bytes, true, everyField},
        {"variant '6' with an empty program", RawBlock(every).clear(528, 256).bytes, true, sixNoProgram},
        {"unterminated texts end with their fields",
         RawBlock()
             .text(8, std::u16string(260, u'd'))
             .text(528, std::u16string(128, u'p'))
             .text(804, std::u16string(32, u'c'))
             .text(868, std::u16string(64, u'q'))
             .bytes,
         true, full},
        {"left-over bytes after a terminator", RawBlock().text(8, std::u16string(u"ab\0zz", 5)).bytes, true, leftOver},
        {"another variant is no part of the magic", RawBlock().byte(6, '9').bytes, true,
         [&] {
             SfxConfig c = shipped;
             c.variant = '3'; // no program: forced
             return c;
         }()},
        {"wrong magic end", RawBlock().byte(7, 'A').bytes, false, {}},
        {"wrong magic", RawBlock().byte(0, 'X').bytes, false, {}},
        {"one byte short", RawBlock().bytes.substr(0, 995), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SfxConfig got;
        ASSERT_EQ(SfxConfig::parse(reinterpret_cast<const unsigned char *>(c.bytes.data()), c.bytes.size(), got),
                  c.ok);
        if (!c.ok)
            continue;
        const SfxConfig &e = c.expected;
        EXPECT_EQ(got.variant, e.variant);
        EXPECT_EQ(got.destination, e.destination);
        EXPECT_EQ(got.program, e.program);
        EXPECT_EQ(got.noQuestions, e.noQuestions);
        EXPECT_EQ(got.openFolder, e.openFolder);
        EXPECT_EQ(got.deleteAfterRun, e.deleteAfterRun);
        EXPECT_EQ(got.noFolderDialog, e.noFolderDialog);
        EXPECT_EQ(got.archiveCrc, e.archiveCrc);
        EXPECT_EQ(got.questionCaption, e.questionCaption);
        EXPECT_EQ(got.questionText, e.questionText);
    }
    // The build writes the shipped block from the same values.
    EXPECT_EQ(shipped.serialize().substr(0, 8), "MIRVEL3U");
    EXPECT_EQ(shipped.serialize().size(), 996u);
}

TEST(DataDestination, ResolveTable)
{
    const std::string cwd = QDir::currentPath().toStdString();
    using R = InstallerTexts::Refusal;
    struct Case
    {
        const char *text;
        const char *archiveFolder;
        bool ok;
        std::string out;
        R why = R::None;
    } cases[] = {
        {"", "/x/a/b/", true, "/x/a/b/"},
        {"sub", "/x/", true, "/x/sub/"},
        {"sub\\", "/x/", true, "/x/sub/"},
        {"../../y", "/a/b/", true, "/y/"},
        {"..\\..\\y", "/a/b/", true, "/y/"},
        {"../y", "/a/b/", true, "/a/y/"},
        {"../../../y", "/a/b/", false, "", R::AboveTop},
        {"..", "/", false, "", R::AboveTop},
        {"..", "/a/b/", true, "/a/"},
        {"./rel", "/a/b/", true, "/a/b/rel/"},
        {"/home/u/dst", "/a/b/", true, "/home/u/dst/"},
        {"/home/u/dst/", "/a/b/", true, "/home/u/dst/"},
        {"//srv/share", "/a/b/", true, "/srv/share/"},
        {"/", "/a/b/", true, "/"},
        {"dst  ", "/a/b/", true, "/a/b/dst/"},
        {"rel/sub", "/a/b/", true, cwd + "/rel/sub/"},
        {"?", "/a/b/", false, "", R::ForbiddenCharacter},
        {"/x/a*b", "/a/b/", false, "", R::ForbiddenCharacter},
        {"x|y", "/a/b/", false, "", R::ForbiddenCharacter},
        {"sub<", "/a/b/", false, "", R::ForbiddenCharacter},
        {"\"q\"", "/a/b/", false, "", R::ForbiddenCharacter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        R why = R::None;
        EXPECT_EQ(Destination::resolve(c.text, c.archiveFolder, out, &why), c.ok);
        EXPECT_EQ(why, c.why);
        if (c.ok) {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(DataDestination, CompletionTable)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    for (const char *f : {"a/alpha/x", "a/alps", "a/beta", "a/.alhidden", "b/al"})
        std::filesystem::create_directories(root + f);
    writeFile(root + "a/alfile", "");
    const std::string archiveFolder = root + "a/";
    struct Case
    {
        std::string typed;
        std::vector<std::string> out;
    } cases[] = {
        {root + "a/al", {root + "a/alpha", root + "a/alps"}},
        {root + "a\\al", {root + "a\\alpha", root + "a\\alps"}}, // either separator
        {root + "a/", {root + "a/alpha", root + "a/alps", root + "a/beta"}},
        {root + "a/.", {}},   // never ".", "..", nor hidden
        {root + "a/zz", {}},
        {root + "nothere/a", {}},
        {"al", {"alpha", "alps"}}, // from the archive's folder
        {"./b", {"./beta"}},
        {"../b/a", {"../b/al"}},
        {"alpha/", {"alpha/x"}},
        {"\\\\srv", {}}, // network paths have no candidates here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Destination::completions(c.typed, archiveFolder), c.out);
    }
    EXPECT_EQ(Destination::baseName("/x/Data.run"), "Data");
    EXPECT_EQ(Destination::baseName("/x/my pack .lzh"), "my pack");
    EXPECT_EQ(Destination::baseName("/x/noext"), "noext");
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
    EXPECT_EQ(InstallerTexts::string(TextId::SelectFolder), "Please select a folder to store the extracted files.");
    EXPECT_EQ(InstallerTexts::systemError(ENOENT), "No such file or directory");
    EXPECT_EQ(InstallerTexts::systemError(98765), "Unknown error 98765");
    EXPECT_EQ(InstallerTexts::systemError(0), "");
    // Archive text is put in as it stands, "%" signs and all.
    EXPECT_EQ(InstallerTexts::fill(InstallerTexts::string(TextId::InvalidFileName), "100%s%n.txt"),
              "100%s%n.txt\n\ninvalid filename.(skipped)");
    InstallerTexts::resetLanguage();
}
