// Program settings: the program INI's keys and defaults, read-only reads,
// named files, the INI folder helpers, the colour-name table and start-up.
#include "library/ColorNames.h"
#include "support/FileBytes.h"
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest()
    {
        resetGlobals();
        gLib().Initialize();
        QDir().mkpath(home.dataFolder());
    }
    ~SettingsTest() override
    {
        gLib().Initialize();
        resetGlobals();
    }
    QString programIni() const { return home.dataFolder() + "/Tarnix.ini"; }

    TempHome home;
};

// The program INI's vocabulary: every key the program's parts use, with the
// default each passes.
struct Expected {
    const char *section, *key, *def;
    bool hasDefault;
};
const Expected kExpected[] = {
    {"SYSTEM", "Version", "", true},
    {"SYSTEM", "LangFileName", "JP.txt", true},
    {"SYSTEM", "COMMAND", " ", true},
    {"SYSTEM", "SplashTimer(mSec)", "3300", true},
    {"COMM", "LastCOMIndex", "0", true},
    {"COMM", "CommTimeOut(mSec)", "1000", true},
    {"COMM", "Retry", "3", true},
    {"COMM", "Settings", "19200,E,7,1", true},
    {"DATA", "LastSettingData", "", false},
    {"DATA", "LastExportData", "", false},
    {"ExcelConfigNormal", "BaseExcelName", "", false},
    {"ExcelConfigNormal", "SheatName", "", false},
    {"ExcelConfigNormal", "StartRow", "", false},
    {"ExcelConfigNormal", "StartCol", "", false},
    {"ExcelConfigNormal", "MaxRow", "", false},
    {"ExcelConfigNormal", "MaxCol", "", false},
    {"ExcelConfigSimple", "BaseExcelName", "", false},
    {"ExcelConfigSimple", "SheatName", "", false},
    {"ExcelConfigSimple", "StartRow", "", false},
    {"ExcelConfigSimple", "StartCol", "", false},
    {"ExcelConfigSimple", "MaxRow", "", false},
    {"ExcelConfigSimple", "MaxCol", "", false},
    {"ExcelConfigCompatibility", "BaseExcelName", "", false},
    {"ExcelConfigCompatibility", "SheatName", "", false},
    {"ExcelConfigCompatibility", "StartRow", "", false},
    {"ExcelConfigCompatibility", "StartCol", "", false},
    {"ExcelConfigCompatibility", "MaxRow", "", false},
    {"ExcelConfigCompatibility", "MaxCol", "", false},
};

TEST_F(SettingsTest, ProgramIniKeyTableHoldsEveryKeyWithItsDefault)
{
    const QList<clsLibrary::ProgramIniKey> &keys = clsLibrary::programIniKeys();
    ASSERT_EQ(keys.size(), qsizetype(std::size(kExpected)));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(kExpected[i].key);
        EXPECT_EQ(keys[i].section, QString(kExpected[i].section));
        EXPECT_EQ(keys[i].key, QString(kExpected[i].key));
        EXPECT_EQ(keys[i].defaultValue, QString(kExpected[i].def));
        EXPECT_EQ(keys[i].hasDefault, kExpected[i].hasDefault);
    }
}

TEST_F(SettingsTest, ReadOnlyReadsOfEveryKeyLeaveTheFileUntouched)
{
    // A file without any of the keys, with a comment and a foreign section.
    const QByteArray before = "; kept as it is\r\n[OTHER]\r\nx=1\r\n";
    writeAll(programIni(), before);
    for (const clsLibrary::ProgramIniKey &k : clsLibrary::programIniKeys()) {
        SCOPED_TRACE(k.key.toStdString());
        EXPECT_EQ(gLib().loadINIParam(k.section, k.key, k.defaultValue), k.defaultValue);
        EXPECT_EQ(readAll(programIni()), before);
    }
    // Without any file, a read-only read creates none.
    QFile::remove(programIni());
    for (const clsLibrary::ProgramIniKey &k : clsLibrary::programIniKeys())
        gLib().loadINIParam(k.section, k.key, k.defaultValue);
    EXPECT_FALSE(QFile::exists(programIni()));
}

TEST_F(SettingsTest, WritableReadsAddEveryDefaultToItsSection)
{
    QByteArray expected;
    QString section;
    for (const clsLibrary::ProgramIniKey &k : clsLibrary::programIniKeys()) {
        if (!k.hasDefault)
            continue;
        EXPECT_EQ(gLib().loadINIParam(k.section, k.key, k.defaultValue, QString(), false), k.defaultValue);
        if (k.section != section) {
            expected += "[" + k.section.toLatin1() + "]\r\n";
            section = k.section;
        }
        expected += k.key.toLatin1() + "=" + k.defaultValue.toLatin1() + "\r\n";
    }
    EXPECT_EQ(readAll(programIni()), expected);
}

TEST_F(SettingsTest, StoredValuesWinOverDefaults)
{
    writeAll(programIni(), "[comm]\r\nretry = 5\r\nSettings=9600,N,8,1\r\n");
    EXPECT_EQ(gLib().loadINIParam("COMM", "Retry", "3"), QString("5"));
    EXPECT_EQ(gLib().loadINIParam("COMM", "Settings", "19200,E,7,1", QString(), false), QString("9600,N,8,1"));
    EXPECT_EQ(readAll(programIni()), QByteArray("[comm]\r\nretry = 5\r\nSettings=9600,N,8,1\r\n"));
}

TEST_F(SettingsTest, ANamedFileIsReadInsteadOfTheProgramIni)
{
    writeAll(programIni(), "[SYSTEM]\r\nDataInfo=program\r\n");
    const QString setting = home.path() + "/my settings.k4N";
    writeAll(setting, "[SYSTEM]\r\nDataInfo=KV4 Setting Data File\r\n");
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "DataInfo", "", setting), QString("KV4 Setting Data File"));

    // A bare name is a file of the current folder, not a folder of its own.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "DataInfo", "", "my settings.k4N"), QString("KV4 Setting Data File"));
    QDir::setCurrent(cwd);
}

TEST_F(SettingsTest, ANameNoIniFileCanHaveIsNeverRedirectedToTheProgramIni)
{
    writeAll(programIni(), "[SYSTEM]\r\nDataInfo=program\r\n");
    const QString names[] = {home.path() + "/a:b.k4N", home.path() + "/what?.k4N", home.path() + "/"};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(gLib().loadINIParam("SYSTEM", "DataInfo", "none", name, false), QString("none"));
        EXPECT_EQ(readAll(programIni()), QByteArray("[SYSTEM]\r\nDataInfo=program\r\n"));
        EXPECT_FALSE(QFileInfo(name).isFile());
    }
    // A folder that does not exist gives the default too, and nothing is made.
    const QString missing = home.path() + "/nowhere/a.k4N";
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "DataInfo", "none", missing, false), QString("none"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/nowhere"));
}

TEST_F(SettingsTest, SaveWritesTheProgramIni)
{
    EXPECT_TRUE(gLib().saveINIParam("DATA", "LastSettingData", "/home/u/a.k4N"));
    EXPECT_EQ(readAll(programIni()), QByteArray("[DATA]\r\nLastSettingData=/home/u/a.k4N\r\n"));
    EXPECT_EQ(gLib().loadINIParam("DATA", "LastSettingData", ""), QString("/home/u/a.k4N"));

    // A value that would add a line to the file is refused and reported.
    EXPECT_FALSE(gLib().saveINIParam("SYSTEM", "COMMAND", QString("a") + QChar(0) + "b"));
    EXPECT_EQ(readAll(programIni()), QByteArray("[DATA]\r\nLastSettingData=/home/u/a.k4N\r\n"));

    // Without the data folder nothing can be written.
    QDir(home.dataFolder()).removeRecursively();
    EXPECT_FALSE(gLib().saveINIParam("DATA", "LastExportData", "x"));
}

TEST_F(SettingsTest, IniFileNamesFollowTheProgramName)
{
    EXPECT_EQ(gLib().getIniFileName(), QString("Tarnix.ini"));
    EXPECT_EQ(gLib().getIniFileName("anything"), QString("Tarnix.ini"));
    setProgramName("Other");
    EXPECT_EQ(gLib().getIniFileName("x"), QString("Other.ini"));
}

TEST_F(SettingsTest, IniFilePathIsCreated)
{
    QDir(home.dataFolder()).removeRecursively();
    EXPECT_EQ(gLib().getIniFilePath(), home.dataFolder());
    EXPECT_TRUE(QFileInfo(home.dataFolder()).isDir());
    EXPECT_EQ(gLib().getIniFilePath("Pos/"), home.dataFolder() + "/Pos");
    EXPECT_TRUE(QFileInfo(home.dataFolder() + "/Pos").isDir());
    EXPECT_EQ(gLib().getIniFilePath("", true), home.path() + "/.local/share/Tarnix");
}

TEST_F(SettingsTest, ColourNameTable)
{
    EXPECT_EQ(gLib().getColorTableUbound(), 44);
    QString name, comment;
    const struct {
        int no;
        const char *name, *comment;
    } cases[] = {
        {0, "vbBlack", "Black"},
        {9, "vbLightYellow", "LghtYellow"},
        {16, "vbWhite", "White"},
        {17, "vbScrollBars", "Color of scroll bar"},
        {39, "vb3DLight", "Color of the 3-D display element whose constant vb3Dhighlight is bright next"},
        {43, "vbInfoBackground", "Background color of tool hint"},
        {44, "", "Option"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(gLib().getColorTable(c.no, name, comment));
        EXPECT_EQ(name, QString(c.name)) << c.no;
        EXPECT_EQ(comment, QString(c.comment)) << c.no;
    }
    // Every named entry is a colour the conversions know.
    for (int i = 0; i < 44; ++i) {
        gLib().getColorTable(i, name, comment);
        EXPECT_TRUE(ColorNames::valueOf(name).has_value()) << name.toStdString();
    }
    name = "kept";
    comment = "kept too";
    for (int no : {-1, 45, 1000}) {
        EXPECT_FALSE(gLib().getColorTable(no, name, comment));
        EXPECT_EQ(name, QString("kept"));
        EXPECT_EQ(comment, QString("kept too"));
    }
}

TEST_F(SettingsTest, InitializeStartsAfresh)
{
    EXPECT_EQ(gLib().CustomColors(), QList<quint32>(16, 16777215u));
    gLib().m_sLangFile = "en.txt";
    gLib().setCustomColors({255, 65280});
    gLib().pushWMsg(1025, 1, 2);
    EXPECT_EQ(gLib().CustomColors().mid(0, 3), (QList<quint32>{255, 65280, 16777215u}));

    gLib().Initialize();
    EXPECT_EQ(gLib().m_sLangFile, QString("JP.TXT"));
    EXPECT_EQ(gLib().CustomColors(), QList<quint32>(16, 16777215u));
    qint32 m = -1, w = -1, l = -1;
    EXPECT_EQ(gLib().pullWMsg(m, w, l), 0) << "Initialize left a queued message";
}

// The paths and the hand-over only this program reads come back with every
// character; what cp932 holds stays plain text in the file, and every other
// key keeps the code page's "?" stand-in.
TEST_F(SettingsTest, RememberedPathsKeepEveryCharacter)
{
    const QString cafe = QString::fromUtf8("/home/u/Caf\xC3\xA9.k4N");
    const QString dash = QString::fromUtf8("/home/u/a\xE3\x80\x9C" "b.k4N"); // U+301C, not U+FF5E
    const QString japanese = QString::fromUtf8("/home/u/\xE8\xA8\xAD\xE5\xAE\x9A.k4N");
    for (const char *key : {"LastSettingData", "LastExportData"}) {
        for (const QString &path : {cafe, dash, japanese}) {
            SCOPED_TRACE(path.toStdString());
            ASSERT_TRUE(gLib().saveINIParam("DATA", key, path));
            EXPECT_EQ(gLib().loadINIParam("DATA", key, ""), path);
            EXPECT_EQ(gLib().loadINIParam("data", key, "", QString(), false), path);
        }
    }
    ASSERT_TRUE(gLib().saveINIParam("SYSTEM", "COMMAND", cafe));
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "COMMAND", " "), cafe);
    ASSERT_TRUE(gLib().saveINIParam("DATA", "LastSettingData", japanese));
    EXPECT_TRUE(readAll(programIni()).contains("LastSettingData=/home/u/\x90\xdd\x92\xe8.k4N"));

    // A long path is not cut at the INI object's 511 bytes.
    const QString longPath = "/home/u/" + QString(300, QChar(0xE9)) + ".k4N";
    ASSERT_TRUE(gLib().saveINIParam("DATA", "LastSettingData", longPath));
    EXPECT_EQ(gLib().loadINIParam("DATA", "LastSettingData", ""), longPath);

    // A default written back is stored whole as well.
    QFile::remove(programIni());
    EXPECT_EQ(gLib().loadINIParam("DATA", "LastSettingData", cafe, QString(), false), cafe);
    EXPECT_EQ(gLib().loadINIParam("DATA", "LastSettingData", "other"), cafe);

    // Old plain values read as before.
    writeAll(programIni(), "[DATA]\r\nLastSettingData=/home/u/Caf?.k4N\r\n[SYSTEM]\r\nCOMMAND= \r\n");
    EXPECT_EQ(gLib().loadINIParam("DATA", "LastSettingData", ""), QString("/home/u/Caf?.k4N"));
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "COMMAND", " "), QString(" "));

    // Elsewhere cp932 decides, as for every other file of the program.
    ASSERT_TRUE(gLib().saveINIParam("SYSTEM", "LangFileName", QString::fromUtf8("Caf\xC3\xA9.txt")));
    EXPECT_EQ(gLib().loadINIParam("SYSTEM", "LangFileName", ""), QString("Caf?.txt"));
}

} // namespace
