#include "platform/PrivateProfile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ino_t inode(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QString u8(const char *s) { return QString::fromUtf8(s); }

// A file as a Windows tool or a user leaves it: LF and CR LF mixed, blanks
// around names and values, comments, keys before the first section.
const QByteArray kFixture = "stray=before any section\n"
                            "; comment at the top\r\n"
                            "[Comm]\r\n"
                            "  Retry = 5 \r\n"
                            "Settings=19200,E,7,1\n"
                            "Empty=\r\n"
                            "Bare line\r\n"
                            "; Retry=9 is only a comment\r\n"
                            "Retry=7\r\n"
                            "\r\n"
                            "[ system ]\r\n"
                            "Version=1.00.0000\r\n"
                            "[COMM]\r\n"
                            "Late=second section of the same name\r\n";

TEST(PrivateProfile, ReadsWithTheWindowsRules)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    writeAll(ini, kFixture);
    struct {
        const char *section, *key;
        std::optional<QString> want;
    } cases[] = {
        {"COMM", "RETRY", QString("5")},          // names without regard to case, value trimmed
        {"comm", "retry", QString("5")},          // the first of two equal keys wins
        {" Comm ", " Retry ", QString("5")},      // blanks around the asked names do not count
        {"COMM", "Settings", QString("19200,E,7,1")},
        {"COMM", "Empty", QString("")},           // present but empty
        {"COMM", "Bare line", QString("")},       // a line without "=" is a key without value
        {"COMM", "Missing", std::nullopt},
        {"COMM", "; Retry", std::nullopt},        // comments are not keys
        {"COMM", "Late", std::nullopt},           // only the first section of a name is seen
        {"SYSTEM", "version", QString("1.00.0000")},
        {"", "stray", std::nullopt},              // lines before a header belong to no section
        {"Nowhere", "Retry", std::nullopt},
    };
    for (const auto &c : cases) {
        QString err = "x";
        EXPECT_EQ(PrivateProfile::readString(ini, c.section, c.key, &err), c.want) << c.section << "/" << c.key;
        EXPECT_TRUE(err.isEmpty());
    }
    QString err;
    EXPECT_EQ(PrivateProfile::readString(home.file("none.ini"), "COMM", "Retry", &err), std::nullopt);
    EXPECT_TRUE(err.isEmpty()) << "a missing file is no error";
}

TEST(PrivateProfile, ListsASectionInFileOrder)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    writeAll(ini, kFixture);
    EXPECT_EQ(PrivateProfile::readSection(ini, "comm"),
              (QStringList{"Retry=5", "Settings=19200,E,7,1", "Empty=", "Bare line", "Retry=7"}));
    EXPECT_TRUE(PrivateProfile::readSection(ini, "none").isEmpty());
    EXPECT_TRUE(PrivateProfile::readSection(home.file("none.ini"), "comm").isEmpty());
}

TEST(PrivateProfile, WritesInPlaceAndKeepsEveryOtherLine)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    writeAll(ini, kFixture);
    ASSERT_TRUE(PrivateProfile::writeString(ini, "comm", "RETRY", "3"));    // in place, key keeps its spelling
    ASSERT_TRUE(PrivateProfile::writeString(ini, "COMM", "Bare line", "x")); // the bare line gains its "="
    ASSERT_TRUE(PrivateProfile::writeString(ini, "comm", "New", "1"));       // after the last line, before the blank
    ASSERT_TRUE(PrivateProfile::writeString(ini, "DATA", "LastSettingData", "/a b/c.k4N")); // new section at the end
    EXPECT_EQ(readAll(ini), QByteArray("stray=before any section\r\n"
                                       "; comment at the top\r\n"
                                       "[Comm]\r\n"
                                       "  Retry =3\r\n"
                                       "Settings=19200,E,7,1\r\n"
                                       "Empty=\r\n"
                                       "Bare line=x\r\n"
                                       "; Retry=9 is only a comment\r\n"
                                       "Retry=7\r\n"
                                       "New=1\r\n"
                                       "\r\n"
                                       "[ system ]\r\n"
                                       "Version=1.00.0000\r\n"
                                       "[COMM]\r\n"
                                       "Late=second section of the same name\r\n"
                                       "[DATA]\r\n"
                                       "LastSettingData=/a b/c.k4N\r\n"));
    EXPECT_EQ(PrivateProfile::readString(ini, "COMM", "Retry"), QString("3"));
}

TEST(PrivateProfile, CreatesTheFileButNotItsFolder)
{
    TempHome home;
    const QString ini = home.file("new.ini");
    ASSERT_TRUE(PrivateProfile::writeString(ini, "SYSTEM", "LangFileName", "JP.txt"));
    ASSERT_TRUE(PrivateProfile::writeString(ini, "SYSTEM", "COMMAND", ""));
    EXPECT_EQ(readAll(ini), QByteArray("[SYSTEM]\r\nLangFileName=JP.txt\r\nCOMMAND=\r\n"));

    QString err;
    EXPECT_FALSE(PrivateProfile::writeString(home.file("no/such/folder/x.ini"), "S", "k", "v", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.file("no")));
}

TEST(PrivateProfile, SkipsTheWriteWhenAReadWouldGiveTheSameValue)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    writeAll(ini, "[S]\r\nk = v \r\nempty=\r\n");
    const ino_t before = inode(ini);
    ASSERT_TRUE(PrivateProfile::writeString(ini, "s", "K", "v"));
    ASSERT_TRUE(PrivateProfile::writeString(ini, "S", "empty", ""));
    EXPECT_EQ(inode(ini), before) << "the file was replaced although nothing changed";
    EXPECT_EQ(readAll(ini), QByteArray("[S]\r\nk = v \r\nempty=\r\n"));
    ASSERT_TRUE(PrivateProfile::writeString(ini, "S", "k", "w"));
    EXPECT_NE(inode(ini), before);
}

TEST(PrivateProfile, RefusesWhatWouldAddLinesOrSections)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    const QByteArray original = "[SYSTEM]\r\nCOMMAND=\r\n";
    writeAll(ini, original);
    const QString nul = QString("a") + QChar(0) + "b";
    struct {
        QString section, key, value;
    } cases[] = {
        {"SYSTEM", "k=v", "x"},             // would be read back as key "k"
        {"SYSTEM", " [DATA]", "x"},         // would start a section
        {"SYSTEM", ";k", "x"},              // would be a comment, never found again
        {"SYSTEM", "a\r\nb", "x"},
        {"SYSTEM", "a\nb", "x"},
        {"SYS]TEM", "k", "x"},              // "]" ends a section name
        {"SYSTEM\r\n[DATA", "k", "x"},
        {nul, "k", "x"},
        {"SYSTEM", nul, "x"},
        {"SYSTEM", "k", nul},
    };
    for (const auto &c : cases) {
        QString err;
        EXPECT_FALSE(PrivateProfile::writeString(ini, c.section, c.key, c.value, &err)) << c.section.toStdString()
                                                                                       << "/" << c.key.toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
    EXPECT_EQ(readAll(ini), original);
}

TEST(PrivateProfile, StoresLineBreaksAsVbCrLf)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    ASSERT_TRUE(PrivateProfile::writeString(ini, "SYSTEM", "COMMAND", "a\r\n[DATA]\nLastSettingData=/x\rb"));
    EXPECT_EQ(readAll(ini), QByteArray("[SYSTEM]\r\nCOMMAND=avbCrLf[DATA]vbCrLfLastSettingData=/xvbCrLfb\r\n"));
    EXPECT_EQ(PrivateProfile::readSection(ini, "DATA"), QStringList());
    EXPECT_EQ(PrivateProfile::storedForm("x\r\n\r\ny"), QString("xvbCrLfvbCrLfy"));
}

TEST(PrivateProfile, KeepsJapaneseInCp932)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    // "ー" (81 5B) and "‐" (81 5D) end in the bytes of "[" and "]".
    const QString section = u8("データ‐");
    ASSERT_TRUE(PrivateProfile::writeString(ini, section, u8("機器名"), u8("温度調節計 ソ表")));
    ASSERT_TRUE(PrivateProfile::writeString(ini, section, "Key2", u8("①～")));
    EXPECT_EQ(readAll(ini), QByteArray::fromHex("5b") + QByteArray::fromHex("8366815b835e815d") + "]\r\n"
                                + QByteArray::fromHex("8b408aed96bc") + "="
                                + QByteArray::fromHex("89b7937892b290df8c7620835c955c") + "\r\n"
                                + "Key2=" + QByteArray::fromHex("87408160") + "\r\n");
    EXPECT_EQ(PrivateProfile::readString(ini, section, u8("機器名")), u8("温度調節計 ソ表"));
    EXPECT_EQ(PrivateProfile::readString(ini, section, "key2"), u8("①～"));
}

TEST(PrivateProfile, NamesOutsideCp932FindTheirLineAgain)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    // "Ü" has no cp932 form and is stored as "?": the second write must find
    // the line of the first instead of adding another.
    ASSERT_TRUE(PrivateProfile::writeString(ini, "Language", u8("KeyÜber"), "1"));
    ASSERT_TRUE(PrivateProfile::writeString(ini, "Language", u8("KeyÜber"), "2"));
    EXPECT_EQ(readAll(ini), QByteArray("[Language]\r\nKey?ber=2\r\n"));
}

TEST(PrivateProfile, SeesChangesMadeBehindItsBack)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    ASSERT_TRUE(PrivateProfile::writeString(ini, "S", "k", "1"));
    ASSERT_EQ(PrivateProfile::readString(ini, "S", "k"), QString("1"));

    // Another program replacing the file (a new inode, as our writes do) ...
    QSaveFile save(ini);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write("[S]\r\nk=2\r\n");
    ASSERT_TRUE(save.commit());
    EXPECT_EQ(PrivateProfile::readString(ini, "S", "k"), QString("2"));
    // ... or an editor writing it in place.
    writeAll(ini, "[S]\r\nk=three\r\n");
    EXPECT_EQ(PrivateProfile::readString(ini, "S", "k"), QString("three"));
    // A write starts from what is on disk now, not from what was read before.
    writeAll(ini, "[S]\r\nk=four\r\nother=kept\r\n");
    ASSERT_TRUE(PrivateProfile::writeString(ini, "S", "k", "5"));
    EXPECT_EQ(readAll(ini), QByteArray("[S]\r\nk=5\r\nother=kept\r\n"));
    QFile::remove(ini);
    EXPECT_EQ(PrivateProfile::readString(ini, "S", "k"), std::nullopt);
}

// A snapshot answers as the static reads did when it was taken, whatever
// happens to the file afterwards.
TEST(PrivateProfile, SnapshotKeepsTheFileAsItWas)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    writeAll(ini, kFixture);
    const PrivateProfile::Snapshot before = PrivateProfile::snapshot(ini);
    EXPECT_EQ(before.error(), QString());
    const struct { const char *section, *key; } keys[] = {
        {"COMM", "RETRY"}, {"Comm", "Settings"}, {"comm", "empty"}, {"Comm", "Bare line"}, {"SYSTEM", "version"},
        {"Comm", "Late"}, {"Comm", "missing"}, {"missing", "Retry"}, {"", "stray"},
    };
    for (const auto &k : keys)
        EXPECT_EQ(before.readString(k.section, k.key), PrivateProfile::readString(ini, k.section, k.key))
            << k.section << "/" << k.key;
    for (const char *section : {"comm", "System", "missing", ""}) {
        EXPECT_EQ(before.readSection(section), PrivateProfile::readSection(ini, section)) << section;
        EXPECT_EQ(before.hasSectionLines(section), !before.readSection(section).isEmpty()) << section;
    }
    EXPECT_TRUE(before.hasSectionLines("Comm"));
    EXPECT_FALSE(before.hasSectionLines("missing"));

    // Written in place and replaced: the snapshot stays, a new one follows.
    writeAll(ini, "[Comm]\r\nRetry=6\r\n");
    ASSERT_TRUE(PrivateProfile::writeString(ini, "Comm", "Added", "1"));
    EXPECT_EQ(before.readString("Comm", "Retry"), QString("5"));
    EXPECT_EQ(before.readString("Comm", "Added"), std::nullopt);
    EXPECT_EQ(before.readSection("System"), QStringList{"Version=1.00.0000"});
    const PrivateProfile::Snapshot after = PrivateProfile::snapshot(ini);
    EXPECT_EQ(after.readString("Comm", "Retry"), QString("6"));
    EXPECT_FALSE(after.hasSectionLines("System"));
    EXPECT_EQ(after.readString("Comm", "Added"), QString("1"));

    QFile::remove(ini);
    EXPECT_EQ(before.readString("Comm", "Retry"), QString("5"));
    const PrivateProfile::Snapshot gone = PrivateProfile::snapshot(ini);
    EXPECT_EQ(gone.error(), QString());
    EXPECT_EQ(gone.readString("Comm", "Retry"), std::nullopt);
    EXPECT_EQ(gone.readSection("Comm"), QStringList());
    EXPECT_FALSE(gone.hasSectionLines("Comm"));
    writeAll(ini, "[Blank]\r\n  \r\n\r\n[Comments]\r\n;a=1\r\n  ;b\r\n[Bare]\r\n word \r\n");
    const PrivateProfile::Snapshot odd = PrivateProfile::snapshot(ini);
    for (const char *section : {"Blank", "Comments", "Bare"})
        EXPECT_EQ(odd.hasSectionLines(section), !odd.readSection(section).isEmpty()) << section;
    EXPECT_TRUE(odd.hasSectionLines("bare"));
    QFile::remove(ini);

    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
    const PrivateProfile::Snapshot blocked = PrivateProfile::snapshot(ini);
    EXPECT_FALSE(blocked.error().isEmpty());
    EXPECT_EQ(blocked.readString("Comm", "Retry"), std::nullopt);
}

// The look-up that tells a reader whether a write-back would change
// anything must agree with what the write does.
TEST(PrivateProfile, SnapshotTellsWhetherAWriteWouldChangeTheFile)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    const QByteArray nec = QByteArray::fromHex("8790"); // the NEC form of U+2252, written back as 81E0
    const struct Case {
        const char *what;
        QByteArray line;      // the key's line in [S], or nothing
        QString candidate;
        bool changes;
    } cases[] = {
        {"same value", "k=v", "v", false},
        {"blanks around", "k = v ", " v", false},
        {"other value", "k=v", "w", true},
        {"other case", "k=v", "V", true},
        {"missing key", "", "v", true},
        {"missing key, empty value", "", "", true},
        {"empty value", "k=", "", false},
        {"bare line", "k", "", false},
        {"line break", "k=a vbCrLf b", "a \r\n b", false},
        {"cp932 twin", "k=" + nec, u8("\u2252"), true},
        {"cp932 form", "k=" + QByteArray::fromHex("81e0"), u8("\u2252"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = "[S]\r\n" + (c.line.isEmpty() ? QByteArray() : c.line + "\r\n") + "[T]\r\nk=x\r\n";
        writeAll(ini, before);
        bool changes = !c.changes;
        const auto value = PrivateProfile::snapshot(ini).readString("S", "K", c.candidate, changes);
        EXPECT_EQ(value, PrivateProfile::readString(ini, "S", "K"));
        EXPECT_EQ(changes, c.changes);
        ASSERT_TRUE(PrivateProfile::writeString(ini, "S", "K", c.candidate));
        EXPECT_EQ(readAll(ini) != before, c.changes);
    }
    QFile::remove(ini);
    bool changes = false;
    EXPECT_EQ(PrivateProfile::snapshot(ini).readString("S", "k", "", changes), std::nullopt);
    EXPECT_TRUE(changes); // the write would create the file
}

TEST(PrivateProfile, ReportsAFileThatCannotBeRead)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
    QString err;
    EXPECT_EQ(PrivateProfile::readString(ini, "S", "k", &err), std::nullopt);
    EXPECT_FALSE(err.isEmpty());
    err.clear();
    EXPECT_FALSE(PrivateProfile::writeString(ini, "S", "k", "v", &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(PrivateProfile, WritesSeveralValuesAllOrNothing)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    ASSERT_TRUE(PrivateProfile::writeStrings(ini, {{"SYSTEM", "DataInfo", "KV4 Setting Data File"},
                                                   {"Device1", "Type", "1"},
                                                   {"SYSTEM", "DataVersion", "1"}}));
    const QByteArray written = readAll(ini);
    EXPECT_EQ(written, QByteArray("[SYSTEM]\r\nDataInfo=KV4 Setting Data File\r\nDataVersion=1\r\n"
                                  "[Device1]\r\nType=1\r\n"));
    QString err;
    EXPECT_FALSE(PrivateProfile::writeStrings(ini, {{"SYSTEM", "DataVersion", "2"}, {"SYSTEM", "bad=key", "x"}}, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(readAll(ini), written);
}

// Line ends and a leading mark that editors and file transfers leave: each
// file must read exactly like its plain CR LF form, first section included.
TEST(PrivateProfile, ReadsMarkedAndOddlyEndedFilesAsPlainOnes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QByteArray plain = "[SYSTEM]\r\nVersion=1.03.0001\r\nCount=3\r\n[Language]\r\nKeyOK=OK\r\n";
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + plain},
        {"CR CR LF", "[SYSTEM]\r\r\nVersion=1.03.0001\r\r\nCount=3\r\r\n[Language]\r\r\nKeyOK=OK\r\r\n"},
        {"lone CR", "[SYSTEM]\rVersion=1.03.0001\rCount=3\r[Language]\rKeyOK=OK\r"},
        {"mark and CR CR LF", "\xEF\xBB\xBF[SYSTEM]\r\r\nVersion=1.03.0001\r\r\nCount=3\r\n[Language]\nKeyOK=OK"},
    };
    TempHome home;
    const QString ini = home.file("a.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeAll(ini, c.bytes));
        EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "Version"), QString("1.03.0001"));
        EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "Count"), QString("3"));
        EXPECT_EQ(PrivateProfile::readString(ini, "Language", "KeyOK"), QString("OK"));
        EXPECT_EQ(PrivateProfile::readSection(ini, "SYSTEM"), QStringList({"Version=1.03.0001", "Count=3"}));
    }
}

TEST(PrivateProfile, KeepsTheByteOrderMarkWhenWriting)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    ASSERT_TRUE(writeAll(ini, "\xEF\xBB\xBF[SYSTEM]\r\nVersion=1\r\n"));
    ASSERT_TRUE(PrivateProfile::writeString(ini, "SYSTEM", "Version", "2"));
    EXPECT_EQ(readAll(ini), QByteArray("\xEF\xBB\xBF[SYSTEM]\r\nVersion=2\r\n"));
    // Written once more the file does not gain a second [SYSTEM].
    ASSERT_TRUE(PrivateProfile::writeString(ini, "system", "Extra", "x"));
    EXPECT_EQ(readAll(ini), QByteArray("\xEF\xBB\xBF[SYSTEM]\r\nVersion=2\r\nExtra=x\r\n"));
}

// Runs body as a user who may not create files in a folder that belongs
// to root: as root itself the folder's permissions would not stop it, so
// the check runs in a child that has dropped to "nobody".
template <typename Body>
bool asUnprivileged(Body body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PrivateProfile, WritesInPlaceWhereNoTempFileCanBeMade)
{
    TempHome home;
    const QString dir = home.file("shared");
    const QString ini = dir + "/a.ini";
    ASSERT_TRUE(writeAll(ini, "[S]\r\nk=old\r\nother=kept\r\n"));
    // The file may be written, its folder may not gain files.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    const bool written = asUnprivileged([&] {
        QString err;
        return PrivateProfile::writeString(ini, "S", "k", "new", &err) &&
               PrivateProfile::writeString(ini, "S", "added", "1", &err);
    });
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    EXPECT_TRUE(written);
    EXPECT_EQ(readAll(ini), QByteArray("[S]\r\nk=new\r\nother=kept\r\nadded=1\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});
}

TEST(PrivateProfile, ReplacesAValueOnlyWhenItIsTheExpectedOne)
{
    TempHome home;
    const QString ini = home.file("a.ini");
    bool replaced = true;
    // A missing key reads as "".
    ASSERT_TRUE(PrivateProfile::replaceString(ini, "SYSTEM", "COMMAND", "", "first", &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND"), QString("first"));
    // Another value is there: nothing changes.
    ASSERT_TRUE(PrivateProfile::replaceString(ini, "SYSTEM", "COMMAND", "", "second", &replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND"), QString("first"));
    // The expected value, compared as a read gives it (blanks around it do
    // not count), is replaced.
    ASSERT_TRUE(PrivateProfile::replaceString(ini, "system", "command", " first ", " ", &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(PrivateProfile::readString(ini, "SYSTEM", "COMMAND"), QString());
    QString err;
    EXPECT_FALSE(PrivateProfile::replaceString(ini, "SYSTEM", "COMMAND", "", QString("a") + QChar(0) + "b", &replaced, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(PrivateProfile, OneFileObjectSaysWhyItsLastCallFailed)
{
    TempHome home;
    PrivateProfile good(home.file("a.ini"));
    EXPECT_TRUE(good.writeString("S", "k", "v"));
    EXPECT_EQ(good.errorString(), QString());
    EXPECT_FALSE(good.writeString("S", "bad=key", "v"));
    EXPECT_FALSE(good.errorString().isEmpty());
    EXPECT_EQ(good.readString("S", "k"), QString("v"));
    EXPECT_EQ(good.errorString(), QString()) << "a call that worked clears the reason";
    bool replaced = false;
    EXPECT_TRUE(good.replaceString("S", "k", "v", "w", &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(good.writeStrings({{"S", "a", "1"}, {"T", "b", "2"}}));
    EXPECT_EQ(readAll(home.file("a.ini")), QByteArray("[S]\r\nk=w\r\na=1\r\n[T]\r\nb=2\r\n"));

    ASSERT_TRUE(QDir().mkpath(home.file("folder.ini")));
    PrivateProfile unreadable(home.file("folder.ini"));
    EXPECT_EQ(unreadable.readString("S", "k"), std::nullopt);
    EXPECT_FALSE(unreadable.errorString().isEmpty());
    EXPECT_FALSE(unreadable.writeString("S", "k", "v"));
    EXPECT_FALSE(unreadable.errorString().isEmpty());
    // Missing is not a failure.
    PrivateProfile missing(home.file("none.ini"));
    EXPECT_EQ(missing.readString("S", "k"), std::nullopt);
    EXPECT_EQ(missing.errorString(), QString());
}

} // namespace
