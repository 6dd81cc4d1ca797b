#include "library/clsINI.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include "support/FileBytes.h"

#include <gtest/gtest.h>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

// Every test gets its own home and data folder and leaves the program-wide
// values as it found them.
class IniTest : public ::testing::Test
{
protected:
    IniTest()
    {
        resetGlobals();
        QDir().mkpath(home.dataFolder());
    }
    ~IniTest() override { resetGlobals(); }

    clsINI iniIn(const QString &file)
    {
        clsINI ini;
        ini.setIniPath(home.path());
        ini.setIniFileName(file);
        return ini;
    }

    TempHome home;
};

TEST_F(IniTest, WritesTheProgramIniFromNothing)
{
    const QString programIni = home.dataFolder() + "/Tarnix.ini";
    {
        clsINI ini;
        EXPECT_EQ(ini.getIniData("SYSTEM", "LangFileName", "JP.txt", true), QString("JP.txt"));
        EXPECT_FALSE(QFile::exists(programIni)) << "a read-only read created the file";
    }
    clsINI ini;
    EXPECT_EQ(ini.IniPath(), home.dataFolder() + "/");
    EXPECT_EQ(ini.IniFileName(), QString("Tarnix.ini"));
    EXPECT_EQ(ini.getIniData("SYSTEM", "LangFileName", "JP.txt"), QString("JP.txt"));
    EXPECT_EQ(readAll(programIni), QByteArray("[SYSTEM]\r\nLangFileName=JP.txt\r\n"));

    setProgramName("Other");
    EXPECT_EQ(clsINI().IniFileName(), QString("Other.ini"));
}

// The write-back rule: a result equal to the default writes the default,
// unless the read is read-only (then the file stays byte-identical).
TEST_F(IniTest, WritesBackTheDefaultWhenTheResultEqualsIt)
{
    struct {
        const char *stored; // the line under [S], or nullptr for none
        const char *def;
        const char *result;
        const char *after;  // the line after a read that is not read-only
    } cases[] = {
        {nullptr, "x", "x", "k=x"},                   // missing key: the default is added
        {nullptr, "", "", "k="},                      // ... even an empty one
        {"k=", "x", "x", "k=x"},                      // empty value: the default replaces it
        {"k=x", "x", "x", "k=x"},                     // equal: rewritten unchanged
        {"k=  y  ", "x", "y", "k=  y  "},             // another value is left alone
        {"K=Y", "Y", "Y", "K=Y"},                     // names match without regard to case
        {"k=y", "Y", "y", "k=y"},                     // values are compared as written
        {"k=vbBlank", "x", "", "k=vbBlank"},          // the marker of an intended empty value
        {"k=  vbBlank ", "x", "", "k=  vbBlank "},
        {"k=vbBlank", "", "", "k="},                  // ... lost when the default is empty
        {"k=VBBLANK", "x", "VBBLANK", "k=VBBLANK"},   // other case: an ordinary value
    };
    for (const auto &c : cases) {
        for (bool readOnly : {true, false}) {
            const QByteArray before = c.stored ? QByteArray("[S]\r\n") + c.stored + "\r\n" : QByteArray("[S]\r\n");
            writeAll(home.file("t.ini"), before);
            clsINI ini = iniIn("t.ini");
            EXPECT_EQ(ini.getIniData("S", "k", c.def, readOnly), QString(c.result))
                << (c.stored ? c.stored : "(none)") << " default " << c.def;
            const QByteArray want = readOnly ? before : QByteArray("[S]\r\n") + c.after + "\r\n";
            EXPECT_EQ(readAll(home.file("t.ini")), want)
                << (c.stored ? c.stored : "(none)") << " default " << c.def << " read-only " << readOnly;
        }
    }
}

TEST_F(IniTest, PutsValuesInTheirStoredTextForm)
{
    clsINI ini = iniIn("t.ini");
    struct {
        const char *key;
        QVariant value;
        bool written;
    } cases[] = {
        {"Text", QString(u8("日本語")), true},
        {"Number", 5, true},
        {"Negative", qint64(-32000), true},
        {"True", true, true},
        {"False", false, true},
        {"Single", 1.15f, true},  // a single, not 1.1499999761581421
        {"Double", 0.1, true},
        {"Whole", 2.0f, true},
        {"EmptyText", QString(), true}, // an empty text is a value
        {"Empty", QVariant(), false},
        {"Null", QVariant::fromValue(nullptr), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.putIniData("S", c.key, c.value), c.written) << c.key;
    const QByteArray expected = QByteArray("[S]\r\nText=") + QByteArray::fromHex("93fa967b8cea")
                              + "\r\nNumber=5\r\nNegative=-32000\r\nTrue=True\r\nFalse=False\r\n"
                                "Single=1.15\r\nDouble=0.1\r\nWhole=2\r\nEmptyText=\r\n";
    EXPECT_EQ(readAll(home.file("t.ini")), expected);
    EXPECT_EQ(ini.getIniData("S", "Text", "", true), u8("日本語"));
}

TEST_F(IniTest, CutsLongValuesToTheBufferBetweenCharacters)
{
    const QByteArray ascii(600, 'a');
    // 510 ASCII bytes and a double-byte character over bytes 511/512.
    const QByteArray split = QByteArray(510, 'b') + QByteArray::fromHex("82a0") + "tail";
    writeAll(home.file("t.ini"), "[S]\r\nascii=" + ascii + "\r\nsplit=" + split + "\r\n");
    clsINI ini = iniIn("t.ini");
    EXPECT_EQ(ini.getIniData("S", "ascii", "", true), QString(QByteArray(511, 'a')));
    EXPECT_EQ(ini.getIniData("S", "split", "", true), QString(QByteArray(510, 'b')));
    ini.setBufferSize(0); // ignored
    ini.setBufferSize(-5);
    EXPECT_EQ(ini.BufferSize(), 512);
    ini.setBufferSize(4);
    EXPECT_EQ(ini.BufferSize(), 4);
    EXPECT_EQ(ini.getIniData("S", "ascii", "", true), QString("aaa"));
}

TEST_F(IniTest, SettersKeepThePreviousValueOnBadInput)
{
    writeAll(home.file("plain.txt"), "x");
    clsINI ini;
    const QString defPath = ini.IniPath();
    struct {
        QString in;
        QString want;
    } paths[] = {
        {"", defPath},
        {"///", defPath},
        {home.file("plain.txt"), defPath},            // an existing file is no folder
        {home.path() + "///", home.path() + "/"},
        {home.file("not/yet"), home.file("not/yet") + "/"}, // stored though missing
        {home.path() + "\\", home.path() + "/"},
    };
    for (const auto &c : paths) {
        clsINI fresh;
        fresh.setIniPath(c.in);
        EXPECT_EQ(fresh.IniPath(), c.want) << c.in.toStdString();
    }
    for (const char *bad : {"", "a/b.ini", "a\\b", "c:x", "a*", "a?.ini", "a\"", "<a", "a>", "a|b"}) {
        ini.setIniFileName("good.ini");
        ini.setIniFileName(bad);
        EXPECT_EQ(ini.IniFileName(), QString("good.ini")) << bad;
    }
    ini.setIniFileName(u8("日本 語.k4N"));
    EXPECT_EQ(ini.IniFileName(), u8("日本 語.k4N"));
}

TEST_F(IniTest, ListsAndClearsASection)
{
    writeAll(home.file("t.ini"), "[A]\r\n; note\r\none=1\r\ntwo=\r\nthree = 3\r\n\r\n[B]\r\nx=1\r\n");
    clsINI ini = iniIn("t.ini");
    QStringList list{"old"};
    EXPECT_EQ(ini.enumSectionString("missing", list), -1);
    EXPECT_EQ(list, QStringList{"old"});
    EXPECT_EQ(ini.enumSectionString("a", list), 3);
    EXPECT_EQ(list, (QStringList{"one=1", "two=", "three=3"}));

    EXPECT_EQ(ini.clearSection("A"), 2);
    EXPECT_EQ(readAll(home.file("t.ini")), QByteArray("[A]\r\n; note\r\none=\r\ntwo=\r\nthree =\r\n\r\n[B]\r\nx=1\r\n"));
    EXPECT_EQ(ini.clearSection("A"), 0);
    EXPECT_EQ(ini.clearSection("missing"), 0);

    // A line without "=" counts as holding a value; it already reads empty.
    writeAll(home.file("t.ini"), "[A]\r\nbare\r\n");
    EXPECT_EQ(ini.clearSection("A"), 1);
    EXPECT_EQ(ini.getIniData("A", "bare", "d", true), QString("d"));
}

TEST_F(IniTest, LineBreaksCannotAddKeysOrSections)
{
    clsINI ini;
    const QString handedOver = "/tmp/a.k4N\r\n[SYSTEM]\r\nVersion=9.99\n[DATA]\nLastSettingData=/etc/passwd";
    EXPECT_TRUE(ini.putIniData("SYSTEM", "COMMAND", handedOver));
    const QByteArray file = readAll(home.dataFolder() + "/Tarnix.ini");
    EXPECT_EQ(file.count("\r\n"), 2) << file.constData();
    EXPECT_EQ(ini.getIniData("SYSTEM", "Version", "none", true), QString("none"));
    EXPECT_EQ(ini.getIniData("DATA", "LastSettingData", "none", true), QString("none"));
    // The stored form turns back into the text with CR LF line breaks.
    QString back = ini.getIniData("SYSTEM", "COMMAND", "", true);
    EXPECT_EQ(back.replace("vbCrLf", "\r\n"), QString(handedOver).replace("\r\n", "\n").replace("\n", "\r\n"));

    EXPECT_FALSE(ini.putIniData("SYSTEM", "A=B", "x"));
    EXPECT_FALSE(ini.putIniData("SYS]TEM", "A", "x"));
    EXPECT_EQ(readAll(home.dataFolder() + "/Tarnix.ini"), file);
}

TEST_F(IniTest, KeepsJapaneseCommentsAndOrder)
{
    const QByteArray original = QByteArray("; ") + QByteArray::fromHex("8ac7979d") + "\r\n[Language]\r\n"
                              + "KeyDevice_Count=" + QByteArray::fromHex("8b408aed9094") + "\r\n"
                              + "KeyClose=Close\r\n";
    writeAll(home.file("JP.TXT"), original);
    clsINI ini = iniIn("JP.TXT");
    EXPECT_EQ(ini.getIniData("Language", "KeyDevice_Count", "Device Count"), u8("機器数"));
    EXPECT_EQ(readAll(home.file("JP.TXT")), original) << "a found value must not touch the file";
    EXPECT_EQ(ini.getIniData("language", "KeySend", "Send"), QString("Send"));
    EXPECT_TRUE(ini.putIniData("Language", "KeyClose", u8("閉じる")));
    EXPECT_EQ(readAll(home.file("JP.TXT")), QByteArray("; ") + QByteArray::fromHex("8ac7979d") + "\r\n[Language]\r\n"
                                                 + "KeyDevice_Count=" + QByteArray::fromHex("8b408aed9094") + "\r\n"
                                                 + "KeyClose=" + QByteArray::fromHex("95c282b682e9") + "\r\n"
                                                 + "KeySend=Send\r\n");
    EXPECT_EQ(clsINI(iniIn("JP.TXT")).getIniData("Language", "KeyClose", "", true), u8("閉じる"));
}

TEST_F(IniTest, ReportsErrorsToItsLogOnly)
{
    QDir().mkpath(home.dataFolder() + "/Log");
    QDir().mkpath(home.file("blocked.ini")); // a folder where the file should be
    clsINI quiet = iniIn("blocked.ini");
    EXPECT_EQ(quiet.getIniData("S", "k", "d"), QString("d"));
    EXPECT_FALSE(QFile::exists(home.dataFolder() + "/Log/Tarnix.log")) << "no log object, nothing logged";

    clsINI ini = iniIn("blocked.ini");
    ini.setErrorLogObj(&gLog());
    EXPECT_EQ(ini.getIniData("S", "k", "d"), QString("d")); // a failed read, then a failed write-back
    EXPECT_FALSE(ini.putIniData("S", "a=b", "x"));
    QStringList list;
    EXPECT_EQ(ini.enumSectionString("S", list), -1);
    const QByteArray log = readAll(home.dataFolder() + "/Log/Tarnix.log");
    ASSERT_EQ(log.size(), 16 + 4 * 256);
    const QByteArray ideographicSpace = QByteArray::fromHex("8140");
    const char *tags[] = {"759->", "556->", "556->", "763->"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray text = log.mid(16 + i * 256 + 25, 229);
        EXPECT_TRUE(text.startsWith("[E]:Exception:" + ideographicSpace + tags[i])) << text.constData();
    }
}

// A snapshot gives what the object's read-only reads give, buffer and
// vbBlank rules included, and never writes the file.
TEST_F(IniTest, SnapshotReadsLikeTheObjectAndWritesNothing)
{
    const QByteArray bytes = "[S]\r\nText=" + Codepage::toAnsi(u8("日本語")) + "\r\nBlank= vbBlank \r\nEmpty=\r\n"
                             "Long=" + QByteArray(600, 'a') + "\r\nPad =  x  \r\n[T]\r\n;only a comment\r\n";
    writeAll(home.file("t.ini"), bytes);
    clsINI ini = iniIn("t.ini");
    ini.setBufferSize(100);
    const clsINI::Snapshot snap = ini.snapshot();
    const struct { const char *section, *key, *def; } reads[] = {
        {"S", "Text", ""}, {"s", "text", "x"}, {"S", "Blank", "d"}, {"S", "Empty", "d"}, {"S", "Long", ""},
        {"S", "Pad", ""}, {"S", "Missing", "default"}, {"S", "Missing", ""}, {"Missing", "Text", "d"},
    };
    for (const auto &r : reads)
        EXPECT_EQ(snap.getIniData(r.section, r.key, u8(r.def)), ini.getIniData(r.section, r.key, u8(r.def), true))
            << r.section << "/" << r.key;
    EXPECT_EQ(snap.getIniData("S", "Long").size(), 99);
    for (const char *section : {"S", "T", "Missing"}) {
        QStringList fromSnap{"untouched"}, fromIni{"untouched"};
        EXPECT_EQ(snap.enumSectionString(section, fromSnap), ini.enumSectionString(section, fromIni)) << section;
        EXPECT_EQ(fromSnap, fromIni) << section;
        EXPECT_EQ(snap.hasSectionString(section), ini.enumSectionString(section, fromIni) > 0) << section;
    }
    EXPECT_EQ(readAll(home.file("t.ini")), bytes);

    // Later changes are not seen; a new snapshot sees them.
    ASSERT_TRUE(ini.putIniData("S", "Text", "new"));
    EXPECT_EQ(snap.getIniData("S", "Text"), u8("日本語"));
    EXPECT_EQ(ini.snapshot().getIniData("S", "Text"), QString("new"));
}

// writeBack says whether the read that is not read-only would change the
// file; the write-back itself is the judge.
TEST_F(IniTest, SnapshotTellsWhetherTheWriteBackWouldChangeTheFile)
{
    const struct Case {
        const char *what;
        QByteArray line;   // the key's line in [S], or nothing
        const char *def;
        bool writeBack;
        qint32 bufferSize = 512;
    } cases[] = {
        {"holds the default", "k=d", "d", false},
        {"holds another value", "k=v", "d", false},
        {"missing", "", "d", true},
        {"missing, empty default", "", "", true},
        {"empty value", "k=", "d", true},
        {"empty value, empty default", "k=", "", false},
        {"vbBlank, empty default", "k=vbBlank", "", true},
        {"vbBlank, other default", "k=vbBlank", "d", false},
        {"cut by the buffer to the default", "k=abcdef", "abc", true, 4},
        {"Japanese default", "k=" + Codepage::toAnsi(u8("測定値")), "測定値", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = "[S]\r\n" + (c.line.isEmpty() ? QByteArray() : c.line + "\r\n");
        writeAll(home.file("t.ini"), before);
        clsINI ini = iniIn("t.ini");
        ini.setBufferSize(c.bufferSize);
        bool writeBack = !c.writeBack;
        const QString got = ini.snapshot().getIniData("S", "k", u8(c.def), writeBack);
        EXPECT_EQ(writeBack, c.writeBack);
        EXPECT_EQ(got, ini.getIniData("S", "k", u8(c.def)));
        EXPECT_EQ(readAll(home.file("t.ini")) != before, c.writeBack);
    }
}

TEST_F(IniTest, SnapshotReportsToTheObjectsLog)
{
    QDir().mkpath(home.dataFolder() + "/Log");
    QDir().mkpath(home.file("blocked.ini")); // a folder where the file should be
    const clsINI::Snapshot quiet = iniIn("blocked.ini").snapshot();
    EXPECT_EQ(quiet.getIniData("S", "k", "d"), QString("d"));
    EXPECT_FALSE(QFile::exists(home.dataFolder() + "/Log/Tarnix.log")) << "no log object, nothing logged";

    clsINI ini = iniIn("blocked.ini");
    ini.setErrorLogObj(&gLog());
    const clsINI::Snapshot snap = ini.snapshot();
    EXPECT_EQ(snap.getIniData("S", "k", "d"), QString("d"));
    QStringList list{"untouched"};
    EXPECT_EQ(snap.enumSectionString("S", list), -1);
    EXPECT_EQ(list, QStringList{"untouched"});
    EXPECT_FALSE(snap.hasSectionString("S"));
    const QByteArray log = readAll(home.dataFolder() + "/Log/Tarnix.log");
    ASSERT_EQ(log.size(), 16 + 3 * 256);
    const QByteArray ideographicSpace = QByteArray::fromHex("8140");
    const char *tags[] = {"759->", "763->", "763->"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray text = log.mid(16 + i * 256 + 25, 229);
        EXPECT_TRUE(text.startsWith("[E]:Exception:" + ideographicSpace + tags[i])) << text.constData();
    }
}

TEST_F(IniTest, FolderQueries)
{
    clsINI ini;
    EXPECT_EQ(ini.getWindowsPath(), QString());
    EXPECT_EQ(ini.getSystemPath(), QString());
    EXPECT_EQ(ini.getWinTempPath(), home.file("tmp") + "/");
}

// Two copies of the program share the program INI: the second copy hands a
// command line over in SYSTEM/COMMAND while the first reads it and writes
// keys of its own. No write may be lost and no read may see half a file.
TEST_F(IniTest, TwoProcessesShareOneIniWithoutLosingWrites)
{
    constexpr int kWrites = 150;
    const QString programIni = home.dataFolder() + "/Tarnix.ini";
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(binDir() + "/tarnix_test_helper", {"ini-command", home.dataFolder(), QString::number(kWrites)});
    ASSERT_TRUE(other.waitForStarted()) << qPrintable(other.errorString());

    clsINI ini;
    const QRegularExpression line("^(COMMAND=cmd-\\d+|Key\\d+=\\d+)$");
    int lastSeen = 0;
    int midway = 0; // reads that saw the other process at work
    int own = 0;
    bool running = true;
    while (running || own < 20) {
        // QProcess learns of the exit only when asked (no event loop here).
        if (running)
            running = !(other.state() == QProcess::NotRunning || other.waitForFinished(0));
        const QString cmd = ini.getIniData("SYSTEM", "COMMAND", "", true);
        if (!cmd.isEmpty()) {
            ASSERT_TRUE(cmd.startsWith("cmd-")) << qPrintable(cmd);
            const int n = cmd.mid(4).toInt();
            ASSERT_GE(n, lastSeen) << "an older command line came back";
            lastSeen = n;
            midway += n < kWrites;
        }
        ++own;
        ASSERT_TRUE(ini.putIniData("SYSTEM", QStringLiteral("Key%1").arg(own), own));

        const QByteArray file = readAll(programIni);
        ASSERT_TRUE(file.startsWith("[SYSTEM]\r\n") && file.endsWith("\r\n")) << file.constData();
        const QList<QByteArray> lines = file.left(file.size() - 2).split('\n');
        int keys = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QString l = QString::fromLatin1(lines[i]).chopped(lines[i].endsWith('\r') ? 1 : 0);
            ASSERT_TRUE(line.match(l).hasMatch()) << "torn line: " << qPrintable(l);
            keys += l.startsWith("Key");
        }
        ASSERT_EQ(keys, own) << "a key of ours was lost";
    }
    ASSERT_TRUE(other.state() == QProcess::NotRunning || other.waitForFinished(30000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0) << "the other process lost a write";
    EXPECT_EQ(ini.getIniData("SYSTEM", "COMMAND", "", true), QStringLiteral("cmd-%1").arg(kWrites));
    for (int i = 1; i <= own; ++i)
        EXPECT_EQ(ini.getIniData("SYSTEM", QStringLiteral("Key%1").arg(i), "", true), QString::number(i));
    EXPECT_GT(midway, 0) << "the processes never overlapped";
}

} // namespace
