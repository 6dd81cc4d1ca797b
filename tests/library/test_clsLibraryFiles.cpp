// Files, folders and paths of clsLibrary: existence tests, folder creation,
// path splitting and checks, listings (their order is stored in setting
// files, so it is pinned), the recursive walk, copies and deletes.
#include "support/TempHome.h"
#include "library/clsLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void makeLink(const QString &target, const QString &link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << qPrintable(link);
}

// Every entry of a folder, dot names included, sorted: shows stray
// temporary files a failed operation might leave.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString nul()
{
    return QString(QChar(0));
}

class Files : public ::testing::Test
{
protected:
    TempHome home;
    clsLibrary &lib = gLib();
    QString at(const QString &rel) const { return home.file(rel); }
};

} // namespace

TEST_F(Files, existenceTests)
{
    writeFile(at("f.txt"), "x");
    QDir().mkpath(at("d"));
    makeLink(at("f.txt"), at("lf"));
    makeLink(at("d"), at("ld"));
    makeLink(at("missing"), at("dangling"));

    struct Case
    {
        QString path;
        bool file, dir;
    };
    const Case cases[] = {
        {at("f.txt"), true, false},  {at("d"), false, true},       {at("lf"), true, false},
        {at("ld"), false, true},     {at("dangling"), false, false}, {at("missing"), false, false},
        {QString(), false, false},   {QStringLiteral("/"), false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lib.FileExists(c.path), c.file) << qPrintable(c.path);
        EXPECT_EQ(lib.DirExists(c.path), c.dir) << qPrintable(c.path);
    }
}

TEST_F(Files, DirExistsRefusesOneCharacterNamesOtherThanTheRoot)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    QDir().mkpath(QStringLiteral("C"));
    EXPECT_FALSE(lib.DirExists(QStringLiteral("C")));
    EXPECT_TRUE(lib.DirExists(QStringLiteral("./C")));
    QDir::setCurrent(saved);
}

TEST_F(Files, makeDirCreatesEveryMissingLevel)
{
    QDir().mkpath(at("t/a"));
    EXPECT_TRUE(lib.makeDir(at("t/a/b/c")));
    EXPECT_TRUE(QFileInfo(at("t/a/b/c")).isDir());

    // an existing folder: true, nothing added
    const QStringList before = entries(at("t/a/b"));
    EXPECT_TRUE(lib.makeDir(at("t/a/b")));
    EXPECT_EQ(entries(at("t/a/b")), before);

    // a closing "/" and blanks around the path are dropped
    EXPECT_TRUE(lib.makeDir(at("t/x/")));
    EXPECT_TRUE(QFileInfo(at("t/x")).isDir());
    EXPECT_TRUE(lib.makeDir(QStringLiteral("  ") + at("t/y") + QStringLiteral("  ")));
    EXPECT_TRUE(QFileInfo(at("t/y")).isDir());
}

TEST_F(Files, makeDirRefusals)
{
    QDir().mkpath(at("t"));
    writeFile(at("t/file"), "keep");
    struct Case
    {
        QString path;
        QString mustNotExist; // "" when the path exists anyway
    };
    const Case cases[] = {
        {QStringLiteral("/"), QString()},  // the root: too short
        {QStringLiteral("/."), QString()}, // under 4 characters
        {at("t/a?b"), at("t/a?b")},
        {at("t/a:b"), at("t/a:b")},
        {at("t/a\\b"), at("t/a\\b")},
        {at("t//c"), at("t/c")},
        {at("t/file/sub"), at("t/file/sub")}, // a file stands where a folder must go
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(lib.makeDir(c.path)) << qPrintable(c.path);
        if (!c.mustNotExist.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.mustNotExist)) << qPrintable(c.mustNotExist);
        }
    }
    EXPECT_TRUE(QFileInfo(at("t/file")).isFile());
    EXPECT_EQ(readFile(at("t/file")), "keep");
}

TEST_F(Files, makeDirTakesARelativeNameInsideTheProgramFolder)
{
    const QString name = QStringLiteral("makeDirProbe-%1").arg(QCoreApplication::applicationPid());
    const QString made = QCoreApplication::applicationDirPath() + u'/' + name;
    EXPECT_TRUE(lib.makeDir(name + QStringLiteral("/Log")));
    EXPECT_TRUE(QFileInfo(made + QStringLiteral("/Log")).isDir());
    QDir(made).removeRecursively();
}

TEST_F(Files, pathSplitting)
{
    struct Case
    {
        QString path, title, titleEx, ext, dir;
    };
    const Case cases[] = {
        {QStringLiteral("/a/b.csv"), QStringLiteral("b.csv"), QStringLiteral("b"), QStringLiteral("csv"),
         QStringLiteral("/a")},
        {QStringLiteral("/a/01_x.csv"), QStringLiteral("01_x.csv"), QStringLiteral("01_x"), QStringLiteral("csv"),
         QStringLiteral("/a")},
        {QStringLiteral("/a/README"), QStringLiteral("README"), QString(), QString(), QStringLiteral("/a")},
        {QStringLiteral("b.tar.gz"), QStringLiteral("b.tar.gz"), QStringLiteral("b.tar"), QStringLiteral("gz"),
         QStringLiteral("b.tar.gz")},
        // a dot in a folder name counts for the extension
        {QStringLiteral("/a.b/c"), QStringLiteral("c"), QString(), QStringLiteral("b/c"), QStringLiteral("/a.b")},
        {QStringLiteral("/file.txt"), QStringLiteral("file.txt"), QStringLiteral("file"), QStringLiteral("txt"),
         QStringLiteral("/")},
        {QStringLiteral("/a/b/"), QString(), QString(), QString(), QStringLiteral("/a/b")},
        {QStringLiteral("/"), QString(), QString(), QString(), QStringLiteral("/")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lib.getFileTitle(c.path), c.title) << qPrintable(c.path);
        EXPECT_EQ(lib.getFileTitleEx(c.path), c.titleEx) << qPrintable(c.path);
        EXPECT_EQ(lib.getFileExt(c.path), c.ext) << qPrintable(c.path);
        EXPECT_EQ(lib.getDirName(c.path), c.dir) << qPrintable(c.path);
    }

    EXPECT_EQ(lib.addPath(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(lib.addPath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(lib.addPath(QString(), QStringLiteral("b")), QStringLiteral("b"));

    for (const char *top : {"/", "//", ""})
        EXPECT_TRUE(lib.checkTopFolder(QString::fromLatin1(top))) << top;
    for (const char *notTop : {"/a", "a", "/a/"})
        EXPECT_FALSE(lib.checkTopFolder(QString::fromLatin1(notTop))) << notTop;
}

TEST_F(Files, checkPathNameTable)
{
    struct Case
    {
        QString path;
        bool ok;
    };
    const Case cases[] = {
        {QStringLiteral("/dir/file.txt"), true},
        {QStringLiteral(" /dir/file.txt "), true},
        {QStringLiteral("/a b/c"), true},
        {QStringLiteral("/データ/設定.k4N"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("dir/file.txt"), false}, // relative: where would it go?
        {QStringLiteral("/a\\b"), false},
        {QStringLiteral("/a:b"), false},
        {QStringLiteral("1:/x"), false},
        {QStringLiteral("\\x"), false},
        {QStringLiteral("/a?b"), false},
        {QStringLiteral("/a*b"), false},
        {QStringLiteral("/a\"b"), false},
        {QStringLiteral("/a<b"), false},
        {QStringLiteral("/a>b"), false},
        {QStringLiteral("/a|b"), false},
        {QStringLiteral("/a") + QChar(0) + QStringLiteral("b"), false},
        // the limit counts cp932 bytes
        {u'/' + QString(249, u'a'), true},
        {u'/' + QString(250, u'a'), false},
        {u'/' + QString(124, u'あ') + u'a', true},
        {u'/' + QString(125, u'あ'), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.checkPathName(c.path), c.ok) << qPrintable(c.path.left(40)) << " (" << c.path.size() << ")";
}

TEST_F(Files, checkFileNameTable)
{
    struct Case
    {
        QString name;
        qint16 counterMode;
        bool ok;
    };
    const Case cases[] = {
        {QStringLiteral("a.txt"), 0, true},
        {QStringLiteral(" a.txt "), 0, true},
        {QString(), 0, false},
        {QStringLiteral("a b"), 0, false},
        {QStringLiteral("a\\b"), 0, false},
        {QStringLiteral("a/b"), 0, false},
        {QStringLiteral("a:b"), 0, false},
        {QStringLiteral("a*b"), 0, false},
        {QStringLiteral("a?b"), 0, false},
        {QStringLiteral("a\"b"), 0, false},
        {QStringLiteral("a<b"), 0, false},
        {QStringLiteral("a>b"), 0, false},
        {QStringLiteral("a|b"), 0, false},
        {QStringLiteral("FCCOUNTER.txt"), 0, true},
        {QStringLiteral("FCCOUNTER.txt"), 1, false},
        {QStringLiteral("my_fcCounter"), 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.checkFileName(c.name, c.counterMode), c.ok) << qPrintable(c.name) << " " << c.counterMode;

    EXPECT_TRUE(lib.checkFileNameWithLen(QStringLiteral("abc.txt"), 0, 7));
    EXPECT_FALSE(lib.checkFileNameWithLen(QStringLiteral("abc.txt"), 0, 6));
    EXPECT_TRUE(lib.checkFileNameWithLen(QStringLiteral("あい"), 0, 4));
    EXPECT_FALSE(lib.checkFileNameWithLen(QStringLiteral("あい"), 0, 3));
    EXPECT_FALSE(lib.checkFileNameWithLen(QStringLiteral("a b"), 0, 0));
}

TEST_F(Files, specialFolders)
{
    EXPECT_EQ(lib.getSPFolder(26), home.path() + QStringLiteral("/.local/share"));
    EXPECT_TRUE(lib.getSPFolder(0).startsWith(home.path())) << qPrintable(lib.getSPFolder(0));
    EXPECT_FALSE(lib.getSPFolder(0).endsWith(u'/'));
    EXPECT_EQ(lib.getSPFolder(99), QString());
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Desktop"))) << "nothing is created";
}

TEST_F(Files, getFileListExMatchesTheEndOfTheName)
{
    const QString dir = at("models");
    for (const char *n : {"01_a.csv", "02_b.CSV", "notes.txt", "abccsv", ".hidden.csv"})
        writeFile(dir + u'/' + QString::fromLatin1(n));
    QDir().mkpath(dir + QStringLiteral("/sub.csv"));
    makeLink(dir + QStringLiteral("/01_a.csv"), dir + QStringLiteral("/03_link.csv"));

    struct Case
    {
        QString exts;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("csv"), {"01_a.csv", "02_b.CSV", "03_link.csv", "abccsv"}},
        {QStringLiteral("*.csv"), {"01_a.csv", "02_b.CSV", "03_link.csv"}},
        {QStringLiteral("*.csv\ttxt"), {"01_a.csv", "02_b.CSV", "03_link.csv", "notes.txt"}},
        {QStringLiteral("xls"), {""}},
        {QString(), {""}},
        {QStringLiteral("*"), {""}},
        {QStringLiteral("\t"), {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.getFileListEx(dir, c.exts), c.expected) << qPrintable(c.exts);

    QDir().mkpath(at("empty"));
    EXPECT_EQ(lib.getFileListEx(at("empty"), QStringLiteral("csv")), QStringList{QString()});
    EXPECT_EQ(lib.getFileListEx(at("missing"), QStringLiteral("csv")), QStringList{QString()});
}

// Upper-case forms compared code unit by code unit: "_" (0x5F) comes after
// the letters, as on the file systems the stored positions came from; two
// names that differ only in case keep a fixed order.
TEST_F(Files, listingsAreSortedWithoutRegardToCase)
{
    const QString dir = at("order");
    for (const char *n : {"b.csv", "a.csv", "_x.csv", "C.csv", "A.csv", "10.csv", "9.csv"})
        writeFile(dir + u'/' + QString::fromLatin1(n));
    const QStringList expected{"10.csv", "9.csv", "A.csv", "a.csv", "b.csv", "C.csv", "_x.csv"};
    EXPECT_EQ(lib.getFileListEx(dir, QStringLiteral("csv")), expected);
    EXPECT_EQ(lib.getFileList(dir), expected);

    for (const char *n : {"02_b", "01_A", "10_c", "01_a"})
        QDir().mkpath(at("cats/") + QString::fromLatin1(n));
    EXPECT_EQ(lib.getFolderListEx(at("cats")), (QStringList{"01_A", "01_a", "02_b", "10_c"}));
}

TEST_F(Files, getFileListFilters)
{
    const QString dir = at("f");
    for (const char *n : {"notes.txt", "NOTES2.TXT", "abccsv", "a.csv", ".dot.txt"})
        writeFile(dir + u'/' + QString::fromLatin1(n));
    QDir().mkpath(dir + QStringLiteral("/folder.txt"));

    struct Case
    {
        QString filter;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("*.txt"), {"notes.txt", "NOTES2.TXT"}},
        {QStringLiteral("n?tes.txt"), {"notes.txt"}},
        {QStringLiteral("NOTES*"), {"notes.txt", "NOTES2.TXT"}},
        {QStringLiteral("*.*"), {"a.csv", "abccsv", "notes.txt", "NOTES2.TXT"}},
        {QStringLiteral("*"), {"a.csv", "abccsv", "notes.txt", "NOTES2.TXT"}},
        {QString(), {"a.csv", "abccsv", "notes.txt", "NOTES2.TXT"}},
        {QStringLiteral("*.xls"), {""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.getFileList(dir, c.filter), c.expected) << qPrintable(c.filter);
    EXPECT_EQ(lib.getFileList(at("missing"), QStringLiteral("*.*")), QStringList{QString()});
    EXPECT_EQ(lib.getFileList(QString(), QStringLiteral("*.*")), QStringList{QString()});
}

TEST_F(Files, getFolderListExSkipsDotFoldersAndFiles)
{
    const QString dir = at("Data");
    for (const char *n : {"02_Recorder", "01_Controller", ".git", "10_Other"})
        QDir().mkpath(dir + u'/' + QString::fromLatin1(n));
    writeFile(dir + QStringLiteral("/Version.txt"));
    QDir().mkpath(at("elsewhere"));
    makeLink(at("elsewhere"), dir + QStringLiteral("/05_Linked"));
    EXPECT_EQ(lib.getFolderListEx(dir), (QStringList{"01_Controller", "02_Recorder", "05_Linked", "10_Other"}));
    EXPECT_EQ(lib.GetFolderList(dir), lib.getFolderListEx(dir));

    // only hidden folders: one empty name, not one per folder
    QDir().mkpath(at("hiddenOnly/.a"));
    QDir().mkpath(at("hiddenOnly/.b"));
    EXPECT_EQ(lib.getFolderListEx(at("hiddenOnly")), QStringList{QString()});
    EXPECT_EQ(lib.getFolderListEx(at("missing")), QStringList{QString()});
    EXPECT_EQ(lib.getFolderListEx(dir + QStringLiteral("/Version.txt")), QStringList{QString()});
}

TEST_F(Files, GetFileCollectionFilesFirstThenSubfoldersDepthFirst)
{
    const QString top = at("ref");
    for (const char *n : {"b.csv", "A.csv", "sub2/z.csv", "sub1/y.csv", "sub1/deeper/x.csv", "sub1/.keep"})
        writeFile(top + u'/' + QString::fromLatin1(n));
    QStringList col{QStringLiteral("already there")};
    lib.GetFileCollection(top, col);
    const QStringList expected{"already there",
                               top + "/A.csv",
                               top + "/b.csv",
                               top + "/sub1/.keep",
                               top + "/sub1/y.csv",
                               top + "/sub1/deeper/x.csv",
                               top + "/sub2/z.csv"};
    EXPECT_EQ(col, expected);

    QStringList none;
    lib.GetFileCollection(at("missing"), none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(Files, GetFileCollectionEndsOnLinksThatLoop)
{
    const QString top = at("loop");
    writeFile(top + QStringLiteral("/a.csv"));
    writeFile(top + QStringLiteral("/sub/b.csv"));
    makeLink(top, top + QStringLiteral("/sub/up"));     // back to the top
    makeLink(QStringLiteral("."), top + QStringLiteral("/self"));
    makeLink(top + QStringLiteral("/sub"), top + QStringLiteral("/twin")); // the same folder twice
    QStringList col;
    lib.GetFileCollection(top, col);
    EXPECT_EQ(col, (QStringList{top + "/a.csv", top + "/sub/b.csv"}));
}

TEST_F(Files, copyReplacesTheTargetAndCopiesSeveralNames)
{
    writeFile(at("src/a.txt"), "new a");
    writeFile(at("src/b.txt"), "new b");
    writeFile(at("dst/a.txt"), "old a");
    EXPECT_EQ(lib.win32CopyFile(nullptr, at("src/a.txt"), at("dst/a.txt")), 0);
    EXPECT_EQ(readFile(at("dst/a.txt")), "new a");
    EXPECT_EQ(readFile(at("src/a.txt")), "new a");

    const QString from = at("src/a.txt") + nul() + at("src/b.txt") + nul() + nul();
    const QString to = at("dst/x.txt") + nul() + at("dst/y.txt") + nul() + nul();
    EXPECT_EQ(lib.win32CopyFile(nullptr, from, to), 0);
    EXPECT_EQ(readFile(at("dst/x.txt")), "new a");
    EXPECT_EQ(readFile(at("dst/y.txt")), "new b");
    EXPECT_EQ(entries(at("dst")), (QStringList{"a.txt", "x.txt", "y.txt"}));
}

TEST_F(Files, copyFailuresChangeNothing)
{
    writeFile(at("src/a.txt"), "a");
    QDir().mkpath(at("src/folder"));
    writeFile(at("dst/keep.txt"), "keep");
    QDir().mkpath(at("dst/a.txt.d"));
    writeFile(at("dst/a.txt.d/inner"), "inner");

    struct Case
    {
        const char *what;
        QString from, to;
    };
    const Case cases[] = {
        {"missing source", at("src/none.txt"), at("dst/n.txt")},
        {"a folder as source", at("src/folder"), at("dst/f.txt")},
        {"a folder where the target file goes", at("src/a.txt"), at("dst/a.txt.d")},
        {"a missing target folder", at("src/a.txt"), at("dst/nowhere/a.txt")},
        {"a file where the target folder goes", at("src/a.txt"), at("dst/keep.txt/a.txt")},
        {"onto itself", at("src/a.txt"), at("src/a.txt")},
        {"more sources than targets", at("src/a.txt") + nul() + at("src/a.txt"), at("dst/m.txt")},
        {"no source", QString(), at("dst/z.txt")},
    };
    for (const Case &c : cases)
        EXPECT_NE(lib.win32CopyFile(nullptr, c.from, c.to), 0) << c.what;
    EXPECT_EQ(entries(at("dst")), (QStringList{"a.txt.d", "keep.txt"})) << "no stray or temporary file";
    EXPECT_EQ(entries(at("dst/a.txt.d")), QStringList{"inner"});
    EXPECT_EQ(readFile(at("dst/keep.txt")), "keep");
    EXPECT_EQ(readFile(at("src/a.txt")), "a");
}

TEST_F(Files, copyStopsAtTheFirstFailure)
{
    writeFile(at("src/a.txt"), "a");
    writeFile(at("src/c.txt"), "c");
    QDir().mkpath(at("dst"));
    const QString from = at("src/a.txt") + nul() + at("src/missing.txt") + nul() + at("src/c.txt");
    const QString to = at("dst/a.txt") + nul() + at("dst/b.txt") + nul() + at("dst/c.txt");
    EXPECT_NE(lib.win32CopyFile(nullptr, from, to), 0);
    EXPECT_EQ(entries(at("dst")), QStringList{"a.txt"});
}

TEST_F(Files, moveDeleteAndTrash)
{
    writeFile(at("m/a.txt"), "a");
    QDir().mkpath(at("m/folder"));
    writeFile(at("m/folder/inner"), "inner");

    EXPECT_EQ(lib.win32MoveFile(nullptr, at("m/a.txt"), at("m/b.txt")), 0);
    EXPECT_FALSE(QFileInfo::exists(at("m/a.txt")));
    EXPECT_EQ(readFile(at("m/b.txt")), "a");
    // a folder where the moved file should land: refused, both stay
    EXPECT_NE(lib.win32MoveFile(nullptr, at("m/b.txt"), at("m/folder")), 0);
    EXPECT_EQ(readFile(at("m/b.txt")), "a");
    EXPECT_NE(lib.win32MoveFile(nullptr, at("m/folder"), at("m/moved")), 0);
    EXPECT_NE(lib.win32MoveFile(nullptr, at("m/none"), at("m/moved")), 0);
    EXPECT_FALSE(QFileInfo::exists(at("m/moved")));

    // deletes act on files; a folder is refused with everything in it kept
    EXPECT_NE(lib.win32DeleteFile(nullptr, at("m/folder")), 0);
    EXPECT_EQ(readFile(at("m/folder/inner")), "inner");
    EXPECT_NE(lib.win32DeleteFile(nullptr, at("m/none")), 0);
    makeLink(at("m/folder"), at("m/link"));
    EXPECT_EQ(lib.win32DeleteFile(nullptr, at("m/link")), 0);
    EXPECT_FALSE(QFileInfo(at("m/link")).isSymLink());
    EXPECT_EQ(readFile(at("m/folder/inner")), "inner") << "the link goes, not what it points to";
    EXPECT_EQ(lib.win32DeleteFile(nullptr, at("m/b.txt")), 0);
    EXPECT_FALSE(QFileInfo::exists(at("m/b.txt")));

    writeFile(at("m/t.txt"), "t");
    EXPECT_EQ(lib.win32TrashFile(nullptr, at("m/t.txt")), 0);
    EXPECT_FALSE(QFileInfo::exists(at("m/t.txt")));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    EXPECT_TRUE(trash.startsWith(home.path()));
    EXPECT_EQ(readFile(trash + QStringLiteral("/t.txt")), "t");
    EXPECT_NE(lib.win32TrashFile(nullptr, at("m/folder")), 0);
    EXPECT_TRUE(QFileInfo(at("m/folder/inner")).isFile());
}

TEST_F(Files, win32CopyFilesCountsWhatItCopied)
{
    writeFile(at("s/a.csv"), "a");
    writeFile(at("s/b.csv"), "b");
    writeFile(at("s/c.txt"), "c");
    writeFile(at("secret.txt"), "secret");
    QDir().mkpath(at("d"));

    QStringList names{"a.csv", "b.csv", "missing.csv", "../secret.txt"};
    EXPECT_EQ(lib.win32CopyFiles(nullptr, at("s"), at("d"), names), 2);
    EXPECT_EQ(entries(at("d")), (QStringList{"a.csv", "b.csv"}));

    QStringList filtered{"ignored"};
    EXPECT_EQ(lib.win32CopyFiles(nullptr, at("s"), at("d2missing"), filtered, 0, QStringLiteral("*.csv")), -1);
    QDir().mkpath(at("d2"));
    EXPECT_EQ(lib.win32CopyFiles(nullptr, at("s"), at("d2"), filtered, 0, QStringLiteral("*.csv")), 2);
    EXPECT_EQ(filtered, (QStringList{"a.csv", "b.csv"}));
    QStringList none;
    EXPECT_EQ(lib.win32CopyFiles(nullptr, at("s"), at("d2"), none, 0, QStringLiteral("*.xls")), 0);
    EXPECT_EQ(none, QStringList{QString()});
    EXPECT_EQ(lib.win32CopyFiles(nullptr, at("nosrc"), at("d2"), names), -1);

    // a folder where the second file goes: the count shows the failure
    QDir().mkpath(at("d3/b.csv"));
    QStringList two{"a.csv", "b.csv"};
    EXPECT_EQ(lib.win32CopyFiles(nullptr, at("s"), at("d3"), two), 1);
    EXPECT_TRUE(QFileInfo(at("d3/b.csv")).isDir());
}

TEST_F(Files, sizesStampsAndSpace)
{
    writeFile(at("z/big"));
    {
        QFile f(at("z/big"));
        ASSERT_TRUE(f.resize(1234567));
    }
    writeFile(at("z/sub/small"), QByteArray(33, 'x'));
    makeLink(at("z/big"), at("z/sub/link")); // not counted twice

    struct Case
    {
        qint32 separate;
        const char *file, *folder;
    };
    const Case cases[] = {{0, "1234567", "1234600"}, {-1, "1,234,567", "1,234,600"}, {1, "1,234,567", "1,234,600"}};
    for (const Case &c : cases) {
        EXPECT_EQ(lib.getFileSize(at("z/big"), c.separate), QString::fromLatin1(c.file));
        EXPECT_EQ(lib.getFolderSize(at("z"), c.separate), QString::fromLatin1(c.folder));
    }
    EXPECT_EQ(lib.getFileSize(at("z")), QString());
    EXPECT_EQ(lib.getFileSize(at("none")), QString());
    EXPECT_EQ(lib.getFolderSize(at("none")), QString());
    EXPECT_EQ(lib.getFolderSize(at("z/big")), QString());

    const QDateTime when(QDate(2020, 2, 29), QTime(12, 30, 15));
    {
        QFile f(at("z/big"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(lib.getFileStamp(at("z/big")), when);
    EXPECT_FALSE(lib.getFileStamp(at("none")).isValid());
    EXPECT_TRUE(lib.getDirCreateStamp(at("z")).isValid());
    EXPECT_FALSE(lib.getDirCreateStamp(at("z/big")).isValid());

    qint32 total = -1, free = -1;
    EXPECT_EQ(lib.getDiskFreeSP(home.path(), total, free), 1);
    EXPECT_GT(total, 0);
    EXPECT_LE(free, total);
    EXPECT_EQ(lib.getDiskFreeSP(at("none"), total, free), 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(lib.getVolumeLabel(at("none")), QString());
}
