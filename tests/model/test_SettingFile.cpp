// The setting file: the exact bytes of a new configuration of each mode,
// round trips of full configurations, what the reader refuses and what it
// adds, the writer's failures, and the reader's progress.
#include "SettingsFixture.h"

#include "model/SettingFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

ino_t inode(const QString &file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

class SettingFileTest : public SettingsTest
{
protected:
    QString path(const QString &name) const { return home.file(name); }

    static QByteArray golden(const char *name)
    {
        return readAll(sourceDir() + QStringLiteral("/tests/model/golden/") + QString::fromLatin1(name));
    }

    // A valid Simple R/W file to spoil, and its bytes.
    QByteArray savedSimple(const QString &file)
    {
        auto d = full(kSimple);
        EXPECT_TRUE(d->save(file)) << d->errorString().toStdString();
        return readAll(file);
    }
};

TEST_F(SettingFileTest, NewConfigurationOfEachModeGivesTheCommittedBytes)
{
    struct Case {
        qint32 mode;
        const char *golden;
    } cases[] = {{kNormal, "default.k4N"}, {kSimple, "default.k4S"}, {kCompatible, "default.k4C"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const QByteArray expected = golden(c.golden);
        ASSERT_FALSE(expected.isEmpty());
        auto d = fresh(c.mode);
        const QString file = path(QString::fromLatin1(c.golden));
        ASSERT_TRUE(d->save(file)) << d->errorString().toStdString();
        EXPECT_EQ(readAll(file), expected);
        EXPECT_EQ(d->sDataFileName, file);
        EXPECT_EQ(lastSettingData(), file);
        EXPECT_TRUE(d->errorString().isEmpty());
    }
}

TEST_F(SettingFileTest, ExtensionsByMode)
{
    EXPECT_EQ(SettingFile::extension(kNormal), ".k4N");
    EXPECT_EQ(SettingFile::extension(kSimple), ".k4S");
    EXPECT_EQ(SettingFile::extension(kCompatible), ".k4C");
    EXPECT_EQ(SettingFile::extension(3), "");
}

TEST_F(SettingFileTest, FullConfigurationsComeBackFieldByField)
{
    for (qint32 mode : {kNormal, kSimple, kCompatible}) {
        SCOPED_TRACE(mode);
        const QString first = path(QStringLiteral("first") + SettingFile::extension(mode));
        const QString second = path(QStringLiteral("second") + SettingFile::extension(mode));
        auto a = full(mode);
        ASSERT_TRUE(a->save(first)) << a->errorString().toStdString();
        const QStringList before = dumpSettings(*a);

        // Another object, the kinds back at decimal: the file must restore
        // them before it parses the hexadecimal addresses.
        auto b = fresh(kNormal);
        ASSERT_TRUE(b->load(first)) << b->errorString().toStdString();
        EXPECT_TRUE(dumpSettings(*b) == before) << differences(before, dumpSettings(*b));
        ASSERT_TRUE(b->save(second));
        EXPECT_TRUE(readAll(second) == readAll(first))
            << differences(Codepage::fromAnsi(readAll(first)).split(u'\n'), Codepage::fromAnsi(readAll(second)).split(u'\n'));
    }
}

TEST_F(SettingFileTest, SimpleFileHoldsHexadecimalAddressesAndCp932Texts)
{
    const QString file = path(QStringLiteral("s.k4S"));
    const QByteArray bytes = savedSimple(file);
    EXPECT_TRUE(bytes.contains("\r\nTrigReg=1\r\nDataReg=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nTriggerAdr=BB8\r\n"));     // 3000
    EXPECT_TRUE(bytes.contains("\r\nlCompCode=F3C\r\n"));      // 3900
    EXPECT_TRUE(bytes.contains("[Device1]\r\nFolderIndex=0\r\nDeviceIndex=0\r\nTypeIndex=0\r\nlDReg=3E8\r\n"));
    EXPECT_TRUE(bytes.contains(Codepage::toAnsi(QStringLiteral(u"\r\nTypeName=温度・湿度\r\n"))));
    EXPECT_TRUE(bytes.contains(Codepage::toAnsi(QStringLiteral(u"[WData200]\r\nMode=0\r\nNo=200\r\nDevNo=14\r\n"))));
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
}

TEST_F(SettingFileTest, ListsAreWrittenInEveryModeButReadOnlyInSimpleMode)
{
    const QString file = path(QStringLiteral("n.k4N"));
    auto a = full(kNormal);
    ASSERT_TRUE(a->save(file));
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.contains("[WData200]\r\n"));
    EXPECT_TRUE(bytes.contains("[RData1]\r\nMode=1\r\nNo=0\r\nDevNo=0\r\n"));

    // A Normal file whose list sections hold entries (edited by hand, or
    // saved from a Simple R/W configuration whose mode was then changed).
    QByteArray edited = bytes;
    edited.replace("[WData1]\r\nMode=0\r\nNo=0\r\nDevNo=0\r\n", "[WData1]\r\nMode=0\r\nNo=1\r\nDevNo=5\r\n");
    ASSERT_TRUE(writeAll(file, edited));
    auto b = fresh(kNormal);
    b->GetWData(1)->ParamName = QStringLiteral("kept");
    ASSERT_TRUE(b->load(file));
    EXPECT_EQ(b->GetWData(1)->DevNo, 0);
    EXPECT_EQ(b->GetWData(1)->ParamName, "kept");
}

TEST_F(SettingFileTest, UnusedEntriesComeBackWithoutTexts)
{
    const QString file = path(QStringLiteral("s.k4S"));
    QByteArray bytes = savedSimple(file);
    const QByteArray entry = Codepage::toAnsi(QStringLiteral(u"[WData7]\r\nMode=0\r\nNo=7\r\nDevNo=7\r\n"));
    ASSERT_TRUE(bytes.contains(entry));
    bytes.replace(entry, "[WData7]\r\nMode=0\r\nNo=7\r\nDevNo=0\r\n");
    ASSERT_TRUE(writeAll(file, bytes));
    auto d = fresh(kSimple);
    ASSERT_TRUE(d->load(file));
    const clsRWData &e = *d->GetWData(7);
    EXPECT_EQ(e.DevNo, 0);
    EXPECT_EQ(e.No, 7);
    EXPECT_TRUE(e.DevName.isEmpty());
    EXPECT_TRUE(e.ParamName.isEmpty());
    EXPECT_TRUE(e.RefNo.isEmpty());
    EXPECT_EQ(d->GetWData(8)->ParamName, QStringLiteral(u"書込8"));
}

TEST_F(SettingFileTest, VersionsTheReaderTakes)
{
    const QString file = path(QStringLiteral("v.k4N"));
    auto a = fresh(kNormal);
    ASSERT_TRUE(a->save(file));
    const QByteArray bytes = readAll(file);
    for (const char *version : {"1", "1.0", "0.5", "x", " 1 "}) {
        QByteArray b = bytes;
        b.replace("DataVersion=1\r\n", QByteArray("DataVersion=") + version + "\r\n");
        ASSERT_TRUE(writeAll(file, b));
        auto d = fresh(kNormal);
        EXPECT_TRUE(d->load(file)) << version << ": " << d->errorString().toStdString();
    }
}

TEST_F(SettingFileTest, RefusedFilesChangeNothing)
{
    const QString file = path(QStringLiteral("bad.k4S"));
    const QByteArray good = savedSimple(file);
    const auto replaced = [&good](const QByteArray &from, const QByteArray &to) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(from)) << from.toStdString();
        b.replace(from, to);
        return b;
    };
    const auto withoutLine = [&good](const QByteArray &line) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(line)) << line.toStdString();
        b.replace(line, QByteArray());
        return b;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"identity in another case", replaced("DataInfo=KV4 Setting Data File", "DataInfo=kv4 setting data file"),
         "not a setting file"},
        {"identity missing", withoutLine("DataInfo=KV4 Setting Data File\r\n"), "not a setting file"},
        {"no SYSTEM section", replaced("[SYSTEM]", "[SYSTEMX]"), "not a setting file"},
        {"another program's INI", "[General]\r\nfoo=bar\r\n", "not a setting file"},
        {"empty", QByteArray(), "not a setting file"},
        {"binary", QByteArray("\x00\xff\x81[\r\n\x02\x03", 8), "not a setting file"},
        {"version 2", replaced("DataVersion=1\r\n", "DataVersion=2\r\n"), "newer version"},
        {"version 1.01", replaced("DataVersion=1\r\n", "DataVersion=1.01\r\n"), "newer version"},
        {"version missing", withoutLine("DataVersion=1\r\n"), "newer version"},
        {"mode 3", replaced("DeviceMode=1\r\n", "DeviceMode=3\r\n"), "unknown mode: 3"},
        {"mode -1", replaced("DeviceMode=1\r\n", "DeviceMode=-1\r\n"), "unknown mode: -1"},
        {"count 0", replaced("lDeviceCount=31\r\n", "lDeviceCount=0\r\n"), "outside 1..31: 0"},
        {"count 32", replaced("lDeviceCount=31\r\n", "lDeviceCount=32\r\n"), "outside 1..31: 32"},
        {"count huge", replaced("lDeviceCount=31\r\n", "lDeviceCount=2147483647\r\n"), "outside 1..31"},
        {"list length 201", replaced("lMaxRWRegista=200\r\n", "lMaxRWRegista=201\r\n"), "outside 0..200: 201"},
        {"list length -1", replaced("lMaxRWRegista=200\r\n", "lMaxRWRegista=-1\r\n"), "outside 0..200: -1"},
        {"device number 32", replaced("[WData5]\r\nMode=0\r\nNo=5\r\nDevNo=5\r\n", "[WData5]\r\nMode=0\r\nNo=5\r\nDevNo=32\r\n"),
         "outside 0..31: [WData5] 32"},
        {"device number -1", replaced("[RData9]\r\nMode=1\r\nNo=9\r\nDevNo=23\r\n", "[RData9]\r\nMode=1\r\nNo=9\r\nDevNo=-1\r\n"),
         "outside 0..31: [RData9] -1"},
        {"instrument section missing", replaced("[Device17]", "[Device017]"), "[Device17]"},
        // A count, mode or list length that is no whole number decides which
        // sections are read: it is not left at the object's value.
        {"count not a number", replaced("lDeviceCount=31\r\n", "lDeviceCount=31x\r\n"), "not a whole number: lDeviceCount=31x"},
        {"mode not a number", replaced("DeviceMode=1\r\n", "DeviceMode=S\r\n"), "not a whole number: DeviceMode=S"},
        {"list length not a number", replaced("lMaxRWRegista=200\r\n", "lMaxRWRegista=2OO\r\n"), "not a whole number"},
        // Numbers that would reach the device's frames as they are.
        {"category -1", replaced("[Device3]\r\nFolderIndex=5\r\n", "[Device3]\r\nFolderIndex=-1\r\n"), "outside 0..98: [Device3] -1"},
        {"model 99", replaced("[Device4]\r\nFolderIndex=2\r\nDeviceIndex=1\r\n", "[Device4]\r\nFolderIndex=2\r\nDeviceIndex=99\r\n"),
         "outside 0..98: [Device4] 99"},
        {"type at the top of the range", replaced("[Device1]\r\nFolderIndex=0\r\nDeviceIndex=0\r\nTypeIndex=0",
                                                  "[Device1]\r\nFolderIndex=0\r\nDeviceIndex=0\r\nTypeIndex=2147483647"),
         "[Device1] 2147483647"},
        {"placement -100", replaced("lDReg=3E8\r\n", "lDReg=FFFFFF9C\r\n"), "[Device1] lDReg=FFFFFF9C"},
        {"trigger address beyond the field", replaced("TriggerAdr=BB8\r\n", "TriggerAdr=186A0\r\n"), "outside 0..99999: TriggerAdr=186A0"},
        {"list address -2", replaced("RefNo=30105\r\nDAddress=\r\n", "RefNo=30105\r\nDAddress=FFFFFFFE\r\n"),
         "[WData5] DAddress=FFFFFFFE"},
        {"PLC maker 3", replaced("PLC=0\r\n", "PLC=3\r\n"), "unknown PLC maker: 3"},
        {"register kind 2", replaced("DataReg=1\r\n", "DataReg=2\r\n"), "unknown register kind: 2"},
        {"truncated", good.left(good.size() / 2), "missing"},
        {"truncated in SYSTEM", good.left(good.indexOf("lMaxTimer")), "[Device1]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeAll(file, c.bytes));
        auto d = fresh(kCompatible);
        d->sDataFileName = QStringLiteral("/kept/name.k4C");
        gTrigRegKind = 0;
        gDataRegKind = 0;
        const QStringList before = dumpSettings(*d);
        const QString lastBefore = lastSettingData();
        EXPECT_FALSE(d->load(file));
        EXPECT_TRUE(d->errorString().contains(QString::fromLatin1(c.message)))
            << d->errorString().toStdString();
        EXPECT_TRUE(dumpSettings(*d) == before) << differences(before, dumpSettings(*d));
        EXPECT_FALSE(d->Loading());
        EXPECT_EQ(readAll(file), c.bytes); // a refused file gains nothing
        EXPECT_EQ(lastSettingData(), lastBefore);
    }
}

// The check an opening runs before it clears the configuration: it reads
// only, and it answers as the load after the clearing will.
TEST_F(SettingFileTest, CheckingAFileChangesNothingAndAnswersAsTheLoadWill)
{
    // An older Compatible file (no OccuTriggerAdr yet) and a refused one.
    const QString older = path(QStringLiteral("older.k4C"));
    auto c = full(kCompatible);
    ASSERT_TRUE(c->save(older));
    QByteArray olderBytes = readAll(older);
    ASSERT_TRUE(olderBytes.contains("OccuTriggerAdr=150\r\n"));
    olderBytes.replace("OccuTriggerAdr=150\r\n", "");
    ASSERT_TRUE(writeAll(older, olderBytes));
    const QString refused = path(QStringLiteral("refused.k4N"));
    QByteArray refusedBytes = olderBytes;
    refusedBytes.replace("lDeviceCount=31\r\n", "lDeviceCount=32\r\n");
    ASSERT_TRUE(writeAll(refused, refusedBytes));
    // A file without its count: one instrument once the configuration is
    // cleared, whatever count it holds now.
    const QString countless = path(QStringLiteral("countless.k4N"));
    auto one = fresh(kNormal);
    ASSERT_TRUE(one->save(countless));
    QByteArray countlessBytes = readAll(countless);
    countlessBytes.replace("lDeviceCount=1\r\n", "");
    ASSERT_TRUE(writeAll(countless, countlessBytes));

    const struct {
        QString file;
        QByteArray bytes;
        bool accepted;
    } cases[] = {{older, olderBytes, true}, {refused, refusedBytes, false}, {countless, countlessBytes, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.file.toStdString());
        // A Mitsubishi W configuration of five instruments being edited.
        auto d = fresh(kNormal);
        d->setDeviceCount(QStringLiteral("5"));
        d->sDataFileName = QStringLiteral("/kept.k4N");
        gTrigRegKind = 1;
        gDataRegKind = 1;
        gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), QStringLiteral("/kept.k4N"));
        const QByteArray ini = readAll(dataPath(QStringLiteral("Tarnix.ini")));
        ASSERT_TRUE(ini.contains("LastSettingData=/kept.k4N"));
        const QStringList before = dumpSettings(*d);

        EXPECT_EQ(d->checkLoad(k.file), k.accepted);
        EXPECT_EQ(d->errorString().isEmpty(), k.accepted) << d->errorString().toStdString();
        EXPECT_TRUE(dumpSettings(*d) == before) << differences(before, dumpSettings(*d));
        EXPECT_EQ(gTrigRegKind, 1);
        EXPECT_EQ(gDataRegKind, 1);
        EXPECT_EQ(readAll(k.file), k.bytes);
        EXPECT_EQ(readAll(dataPath(QStringLiteral("Tarnix.ini"))), ini);

        d->ClearData();
        EXPECT_EQ(d->load(k.file), k.accepted) << d->errorString().toStdString();
    }
}

TEST_F(SettingFileTest, MissingFileChangesNothing)
{
    auto d = fresh(kNormal);
    d->sDataFileName = QStringLiteral("/kept.k4N");
    const QStringList before = dumpSettings(*d);
    for (const QString &p : {path(QStringLiteral("none.k4N")), home.path(), QString()}) {
        EXPECT_FALSE(d->load(p)) << p.toStdString();
        EXPECT_FALSE(d->errorString().isEmpty());
        EXPECT_TRUE(dumpSettings(*d) == before) << differences(before, dumpSettings(*d));
    }
}

TEST_F(SettingFileTest, NamesAreTakenAsTheUserGaveThem)
{
    const QString file = path(QStringLiteral("rel.k4C"));
    auto a = full(kCompatible);
    ASSERT_TRUE(a->save(file));
    // A relative name is the file in the current folder, not one the INI
    // layer would look for in its own folder.
    ASSERT_TRUE(writeAll(dataPath(QStringLiteral("rel.k4C")), "[SYSTEM]\r\n"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(home.path());
    auto d = fresh(kNormal);
    const bool loaded = d->load(QStringLiteral("rel.k4C"));
    QDir::setCurrent(cwd);
    ASSERT_TRUE(loaded) << d->errorString().toStdString();
    EXPECT_EQ(d->sDataFileName, file);
    EXPECT_EQ(d->DeviceMode(), kCompatible);

    // A name the INI layer cannot take is refused, not read from elsewhere.
    const QString odd = path(QStringLiteral("a:b.k4C"));
    ASSERT_TRUE(QFile::copy(file, odd));
    auto e = fresh(kNormal);
    EXPECT_FALSE(e->load(odd));
    EXPECT_TRUE(e->errorString().contains(QStringLiteral("cannot be used"))) << e->errorString().toStdString();
    EXPECT_EQ(e->DeviceMode(), kNormal);
}

TEST_F(SettingFileTest, KeysTheFileLacksKeepTheirValuesAndAreAdded)
{
    const QString file = path(QStringLiteral("old.k4S"));
    QByteArray bytes = savedSimple(file);
    ASSERT_TRUE(bytes.contains("bReadTrigger=True\r\n"));
    bytes.replace("bReadTrigger=True\r\n", "");
    bytes.replace("lReadTrigger=F46\r\n", "lReadTrigger=\r\n"); // an empty value reads as missing
    ASSERT_TRUE(writeAll(file, bytes));

    for (bool current : {false, true}) {
        auto d = fresh(kSimple);
        d->bReadTrigger = current;
        d->mlReadTrigger = 0x123;
        ASSERT_TRUE(d->load(file)) << d->errorString().toStdString();
        EXPECT_EQ(d->bReadTrigger, current);
        EXPECT_EQ(d->mlReadTrigger, 0x123);
        const QByteArray after = readAll(file);
        EXPECT_TRUE(after.contains(current ? "bReadTrigger=True\r\n" : "bReadTrigger=False\r\n"));
        EXPECT_TRUE(after.contains("lReadTrigger=123\r\n"));
        ASSERT_TRUE(writeAll(file, bytes));
    }
}

// Read back into objects that already hold its values, a file is not
// written at all; a stored form that only reads like the value ("vbBlank"
// for an empty text) is still written back as the value.
TEST_F(SettingFileTest, ReadingBackWritesOnlyWhatWouldChange)
{
    const QString file = path(QStringLiteral("same.k4S"));
    const QByteArray bytes = savedSimple(file);
    const ino_t before = inode(file);
    auto d = full(kSimple);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(d->load(file)) << d->errorString().toStdString();
        EXPECT_EQ(readAll(file), bytes);
        EXPECT_EQ(inode(file), before) << "the file was replaced";
    }

    QByteArray blank = bytes;
    const qsizetype at = blank.indexOf("[WData1]");
    ASSERT_GE(at, 0);
    const qsizetype name = blank.indexOf("ParamName=", at);
    const qsizetype end = blank.indexOf("\r\n", name);
    blank.replace(name, end - name, "ParamName=vbBlank");
    ASSERT_TRUE(writeAll(file, blank));
    d->GetWData(1)->ParamName.clear();
    ASSERT_TRUE(d->load(file));
    EXPECT_EQ(d->GetWData(1)->ParamName, QString());
    QByteArray expected = blank;
    expected.replace("ParamName=vbBlank", "ParamName=");
    EXPECT_EQ(readAll(file), expected);
}

TEST_F(SettingFileTest, ValuesThatDoNotConvertKeepTheTarget)
{
    const QString file = path(QStringLiteral("odd.k4N"));
    auto a = full(kNormal);
    ASSERT_TRUE(a->save(file));
    QByteArray bytes = readAll(file);
    bytes.replace("PLC=1\r\n", "PLC=x\r\n");
    bytes.replace("bWrite=True\r\n", "bWrite=yes\r\n");
    bytes.replace("TriggerAdr=3000\r\n", "TriggerAdr=C8\r\n");
    ASSERT_TRUE(writeAll(file, bytes));
    auto d = fresh(kNormal);
    d->PLC = 2;
    ASSERT_TRUE(d->load(file));
    EXPECT_EQ(d->PLC, 2);
    EXPECT_FALSE(d->bWrite);
    EXPECT_EQ(d->mTriggerAdr, 200);
    EXPECT_EQ(d->mWDataAdr, 3400);
}

TEST_F(SettingFileTest, SavingFewerInstrumentsLeavesTheOldSectionsButReadsTheCount)
{
    const QString file = path(QStringLiteral("five.k4N"));
    auto d = fresh(kNormal);
    chooseMixed(*d, 5);
    ASSERT_TRUE(d->save(file));
    d->setDeviceCount(QStringLiteral("3"));
    d->lMaxRWRegista = 150;
    ASSERT_TRUE(d->save(file));
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.contains("[Device5]\r\n"));
    EXPECT_TRUE(bytes.contains("[WData200]\r\n"));
    EXPECT_TRUE(bytes.contains("lDeviceCount=3\r\n"));
    auto e = fresh(kNormal);
    ASSERT_TRUE(e->load(file));
    EXPECT_EQ(e->DeviceCount(), "3");
    EXPECT_EQ(e->mDummyDeviceCount, 3);
    EXPECT_EQ(e->lMaxRWRegista, 150);
    EXPECT_EQ(e->GetDeviceData(4)->FolderIndex(), "0");
}

TEST_F(SettingFileTest, SaveCreatesTheFolderAndRefusesBadPaths)
{
    auto d = fresh(kNormal);
    const QString deep = path(QStringLiteral("a/b/c/new.k4N"));
    ASSERT_TRUE(d->save(deep)) << d->errorString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(deep));

    d->sDataFileName = QStringLiteral("/kept.k4N");
    const QString last = lastSettingData();
    for (const QString &bad : {path(QStringLiteral("what?.k4N")), QStringLiteral("relative.k4N"), QString()}) {
        EXPECT_FALSE(d->save(bad)) << bad.toStdString();
        EXPECT_TRUE(d->errorString().contains(QStringLiteral("cannot be used"))) << d->errorString().toStdString();
        EXPECT_EQ(d->sDataFileName, "/kept.k4N");
        EXPECT_EQ(lastSettingData(), last);
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("what?.k4N"))));
}

TEST_F(SettingFileTest, FailedSaveSaysSoAndKeepsThePreviousFile)
{
    const QString file = path(QStringLiteral("keep.k4N"));
    const QByteArray previous = "[SYSTEM]\r\nDataInfo=KV4 Setting Data File\r\nDataVersion=1\r\n";
    ASSERT_TRUE(writeAll(file, previous));
    auto d = fresh(kNormal);
    d->sDataFileName = QStringLiteral("/kept.k4N");
    const QString last = lastSettingData();
    {
        FileSizeLimit limit(4096); // a whole setting file is about 30 KB
        EXPECT_FALSE(d->save(file));
    }
    EXPECT_TRUE(d->errorString().contains(QStringLiteral("could not be saved"))) << d->errorString().toStdString();
    EXPECT_EQ(readAll(file), previous);
    EXPECT_EQ(d->sDataFileName, "/kept.k4N");
    EXPECT_EQ(lastSettingData(), last);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.k4N")});

    // A folder in the file's place fails as well.
    const QString folder = path(QStringLiteral("folder.k4N"));
    QDir().mkpath(folder);
    EXPECT_FALSE(d->save(folder));
    EXPECT_FALSE(d->errorString().isEmpty());
}

TEST_F(SettingFileTest, ReaderShowsItsProgressAndLetsEventsRun)
{
    struct Case {
        qint32 mode;
        qint32 max;
        QStringList subTitles;
    } cases[] = {
        {kSimple, 431,
         {"sub DeviceInfoReading at 0", "sub SimpleInfoReading at 31", "sub SimpleWriteInfoReading at 31",
          "sub SimpleReadInfoReading at 231"}},
        {kCompatible, 31, {"sub DeviceInfoReading at 0", "sub SimpleInfoReading at 31"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const QString file = path(QStringLiteral("p") + SettingFile::extension(c.mode));
        auto a = full(c.mode);
        ASSERT_TRUE(a->save(file));
        auto d = fresh(kNormal);
        RecordingProgress progress(d.get());
        ASSERT_TRUE(d->load(file, &progress));
        QStringList expected{QStringLiteral("open FileReading %1").arg(c.max)};
        expected << c.subTitles << QStringLiteral("close at %1 of %1").arg(c.max);
        EXPECT_EQ(progress.calls, expected);
        EXPECT_FALSE(progress.notLoadingWhileShown);
        EXPECT_FALSE(d->Loading());
    }
}

TEST_F(SettingFileTest, LoadRemembersTheFile)
{
    const QString file = path(QStringLiteral("r.k4C"));
    auto a = full(kCompatible);
    ASSERT_TRUE(a->save(file));
    gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), QStringLiteral("/other"));
    auto d = fresh(kNormal);
    ASSERT_TRUE(d->load(file));
    EXPECT_EQ(d->sDataFileName, file);
    EXPECT_EQ(lastSettingData(), file);
    EXPECT_EQ(d->DeviceMode(), kCompatible);
    EXPECT_EQ(d->GetDeviceData(31)->DataPath, dataFolder() + QStringLiteral("/Data_c/"));
}

} // namespace
