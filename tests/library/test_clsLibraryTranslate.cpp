// Text translation through the language file: keys, written-back defaults,
// line breaks, and where the language file is (and is not) looked for.
#include "library/clsLibrary.h"
#include "support/FileBytes.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "shell/LogRecords.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

class TranslateTest : public ::testing::Test
{
protected:
    TranslateTest()
    {
        resetGlobals();
        gLib().Initialize();
    }
    ~TranslateTest() override
    {
        gLib().Initialize();
        resetGlobals();
    }

    QString langFolder() const { return home.dataFolder() + "/Lang"; }
    QString langFile(const QString &name = "JP.TXT") const { return langFolder() + "/" + name; }
    // The files of the Lang folder, to prove no second language file appears.
    QStringList langFiles() const { return QDir(langFolder()).entryList(QDir::Files); }

    TempHome home;
};

TEST_F(TranslateTest, MissingKeyIsWrittenOnceWithTheEnglishText)
{
    EXPECT_EQ(gLib().tranStr("Device Count"), QString("Device Count"));
    const QByteArray once = "[Language]\r\nKeyDevice_Count=Device Count\r\n";
    EXPECT_EQ(readAll(langFile()), once);

    EXPECT_EQ(gLib().tranStr("Device Count"), QString("Device Count"));
    EXPECT_EQ(readAll(langFile()), once) << "a second lookup added the key again";
}

TEST_F(TranslateTest, StoredTranslationIsReturnedAndTheFileLeftAlone)
{
    // 機器台数 and a value with line breaks, in cp932.
    const QByteArray file = "[Language]\r\nKeyDevice_Count=\x8b\x40\x8a\xed\x91\xe4\x90\x94\r\n"
                            "KeyTwo_Lines=First linevbCrLfSecond linevbCrLf\r\n";
    writeAll(langFile(), file);

    EXPECT_EQ(gLib().tranStr("Device Count"), u8("機器台数"));
    EXPECT_EQ(gLib().tranStr("Two Lines"), QString("First line\r\nSecond line\r\n"));
    EXPECT_EQ(readAll(langFile()), file);
}

// The read-only look-up finds what the file holds, in the same key and
// with the same line breaks, and never adds a key for what it lacks.
TEST_F(TranslateTest, ReadOnlyLookupNeverWritesAKeyBack)
{
    const QByteArray file = "[Language]\r\nKeyError7=\x8b\x40\x8a\xed\r\n"  // 機器
                            "KeyTwo_Lines=OnevbCrLfTwo\r\n";
    writeAll(langFile(), file);

    EXPECT_EQ(gLib().storedTranStr("Error7"), u8("機器"));
    EXPECT_EQ(gLib().storedTranStr("Two Lines"), QString("One\r\nTwo"));
    EXPECT_EQ(gLib().storedTranStr("Error12"), QString());
    EXPECT_EQ(gLib().storedTranStr(""), QString());
    EXPECT_EQ(readAll(langFile()), file) << "the look-up wrote into the language file";
}

TEST_F(TranslateTest, OnlyPlainBlanksBecomeUnderscoresInTheKey)
{
    struct Case {
        QString text, key;
    };
    const Case cases[] = {
        {"Send Complete Scr", "KeySend_Complete_Scr"},
        {" lead and trail ", "Key_lead_and_trail_"},
        {u8("全角　空白"), u8("Key全角　空白")},  // U+3000 stays
        {"tab\there", "Keytab\there"},
        {"Error3", "KeyError3"},
    };
    for (const Case &c : cases) {
        QFile::remove(langFile());
        // The stored value differs from the text, so the key that was read
        // shows in the result.
        writeAll(langFile(), Codepage::toAnsi("[Language]\r\n" + c.key + "=found\r\n"));
        EXPECT_EQ(gLib().tranStr(c.text), QString("found")) << c.text.toStdString();
    }
}

TEST_F(TranslateTest, TextsThatCannotBeKeysNeverGrowTheFile)
{
    // "=" would end the key early and ";" or "[" at its start would make a
    // comment or a section: each lookup would miss and append again.
    const QString texts[] = {"a=b", ";comment", "[Section]", "two\r\nlines"};
    for (const QString &t : texts) {
        EXPECT_EQ(gLib().tranStr(t), t);
        const QByteArray once = readAll(langFile());
        EXPECT_EQ(gLib().tranStr(t), t);
        EXPECT_EQ(readAll(langFile()), once) << t.toStdString();
    }
}

TEST_F(TranslateTest, EmptyTextTouchesNothing)
{
    EXPECT_EQ(gLib().tranStr(""), QString());
    EXPECT_FALSE(QFileInfo::exists(langFolder())) << "the Lang folder was created for an empty text";
}

TEST_F(TranslateTest, EmptyStoredValueGetsTheDefaultBack)
{
    writeAll(langFile(), "[Language]\r\nKeyRetry=\r\n");
    EXPECT_EQ(gLib().tranStr("Retry"), QString("Retry"));
    EXPECT_EQ(readAll(langFile()), QByteArray("[Language]\r\nKeyRetry=Retry\r\n"));
}

TEST_F(TranslateTest, AnEditShowsAtTheNextLookup)
{
    EXPECT_EQ(gLib().tranStr("Exit"), QString("Exit"));
    writeAll(langFile(), "[Language]\r\nKeyExit=\x8f\x49\x97\xb9\r\n");  // 終了
    EXPECT_EQ(gLib().tranStr("Exit"), u8("終了"));
}

TEST_F(TranslateTest, LanguageFileIsFoundWithoutRegardToCase)
{
    struct Case {
        QString onDisk, asked;
    };
    const Case cases[] = {{"JP.TXT", "JP.txt"}, {"jp.txt", "JP.TXT"}, {"en.TXT", "EN.txt"}};
    for (const Case &c : cases) {
        QDir(langFolder()).removeRecursively();
        writeAll(langFile(c.onDisk), "[Language]\r\nKeyExit=shipped\r\n");
        gLib().m_sLangFile = c.asked;
        EXPECT_EQ(gLib().tranStr("Exit"), QString("shipped")) << c.asked.toStdString();
        EXPECT_EQ(langFiles(), QStringList{c.onDisk}) << "a second language file appeared";
    }
}

TEST_F(TranslateTest, ANameThatIsNoPlainFileNameFallsBackToTheDefault)
{
    QDir().mkpath(home.path() + "/outside");
    const QString names[] = {"../outside/evil.txt", home.path() + "/outside/abs.txt", "sub/JP.txt", "..", ".",
                             "", "a:b.txt", "a\\b.txt"};
    for (const QString &name : names) {
        QDir(langFolder()).removeRecursively();
        gLib().m_sLangFile = name;
        EXPECT_EQ(gLib().tranStr("Exit"), QString("Exit"));
        EXPECT_EQ(langFiles(), QStringList{"JP.TXT"}) << name.toStdString();
        EXPECT_TRUE(QDir(home.path() + "/outside").entryList(QDir::Files).isEmpty()) << name.toStdString();
    }
}

TEST_F(TranslateTest, LanguageFileNameProperty)
{
    EXPECT_EQ(gLib().LanguageFileName(), QString("JP.TXT"));
    gLib().setLanguageFileName("en.txt");
    EXPECT_EQ(gLib().m_sLangFile, QString("en.txt"));
    EXPECT_EQ(gLib().getDefLangFile(), QString("en.txt"));
    gLib().Initialize();
    EXPECT_EQ(gLib().LanguageFileName(), QString("JP.TXT"));
}

// The user spells XDG_DATA_HOME: doubled and closing slashes must not keep
// the Lang folder from being made.
TEST_F(TranslateTest, ADataFolderPathWithDoubledSlashesStillGetsItsLangFolder)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit() + "//.local//share//");
    QDir().mkpath(home.dataFolder() + "/Log");
    EXPECT_EQ(gLib().tranStr("Device Count"), QString("Device Count"));
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(readAll(langFile()), QByteArray("[Language]\r\nKeyDevice_Count=Device Count\r\n"));
    EXPECT_TRUE(logRecords(home.dataFolder() + "/Log/" + programName() + ".log").filter("[E]").isEmpty());
}

// A Lang folder or language file that cannot be made logs that once, not
// once per text (which floods the log's ring and pushes out what matters).
TEST_F(TranslateTest, ALanguageFileThatCannotBeWrittenIsLoggedOnce)
{
    struct Case {
        const char *name;
        bool langIsDanglingLink; // else the language file is a folder
    };
    const Case cases[] = {
        {"Lang folder cannot be made", true},
        {"language file cannot be written", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gLib().Initialize();
        QDir(langFolder()).removeRecursively();
        QFile::remove(langFolder());
        QDir().mkpath(home.dataFolder() + "/Log");
        QFile::remove(home.dataFolder() + "/Log/" + programName() + ".log");
        if (c.langIsDanglingLink)
            ASSERT_TRUE(QFile::link(home.path() + "/nowhere/Lang", langFolder()));
        else
            ASSERT_TRUE(QDir().mkpath(langFile()));
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(gLib().tranStr(QString("Text %1").arg(i)), QString("Text %1").arg(i));
        const QStringList errors = logRecords(home.dataFolder() + "/Log/" + programName() + ".log").filter("[E]");
        EXPECT_GE(errors.size(), 1) << logRecords(home.dataFolder() + "/Log/" + programName() + ".log").join("\n").toStdString();
        EXPECT_LE(errors.size(), 2) << errors.join("\n").toStdString(); // its read and its write
        QDir(langFolder()).removeRecursively();
        QFile::remove(langFolder());
    }
}

// Language files saved by editors: a byte-order mark before [Language] and
// CR CR LF line ends must not hide the section or leave a CR in a text.
TEST_F(TranslateTest, MarkedAndOddlyEndedLanguageFilesTranslate)
{
    for (const QByteArray &file : {QByteArray("\xEF\xBB\xBF[Language]\r\nKeyDevice_Count=\x8b\x40\x8a\xed\x91\xe4\x90\x94\r\n"),
                                   QByteArray("[Language]\r\r\nKeyDevice_Count=\x8b\x40\x8a\xed\x91\xe4\x90\x94\r\r\n")}) {
        writeAll(langFile(), file);
        EXPECT_EQ(gLib().tranStr("Device Count"), u8("機器台数"));
        EXPECT_TRUE(readAll(langFile()).startsWith(file.left(3))) << "the mark stays";
    }
    // The program INI's version reads through the mark as well, so a start
    // does not take the data folder for an old one.
    writeAll(home.dataFolder() + "/Tarnix.ini", "\xEF\xBB\xBF[SYSTEM]\r\r\nVersion=1.03.0001\r\r\n");
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "Version", ""), QString("1.03.0001"));
}

} // namespace
