// The settings object: defaults by mode, addresses in both register kinds,
// the trigger block, the device count, automatic placement, the overlap
// test, the lists and the small members.
#include "SettingsFixture.h"

#include "library/clsLog.h"

#include <QDir>

namespace {

using CommonDataTest = SettingsTest;
// An empty data folder, filled with the shipped library by the test.
using EmptyLibraryTest = ModelTest;

TEST_F(CommonDataTest, DefaultsOfEachMode)
{
    struct Case {
        qint32 mode;
        const char *occu, *comm, *ver;
        bool proCon;
        qint32 placement;
        const char *library;
    } cases[] = {
        {kNormal, "100", "101", "102", true, 600, "/Data/"},
        {kSimple, "100", "101", "102", false, 600, "/Data/"},
        {kCompatible, "490", "491", "492", true, 500, "/Data_c/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto d = fresh(c.mode);
        EXPECT_EQ(d->DeviceMode(), c.mode);
        EXPECT_EQ(d->DeviceCount(), "1");
        EXPECT_EQ(d->OccuTriggerAdr(), c.occu);
        EXPECT_EQ(d->CommCounter(), c.comm);
        EXPECT_EQ(d->DevVersion(), c.ver);
        EXPECT_EQ(d->bProConSet, c.proCon);
        EXPECT_FALSE(d->bCompCode);
        EXPECT_FALSE(d->bReadTrigger);
        EXPECT_EQ(d->TriggerAdr(), "200");
        EXPECT_EQ(d->WriteTable2(), "222");
        EXPECT_EQ(d->ReadTable2(), "322");
        EXPECT_EQ(d->WDataAdr(), "400");
        EXPECT_EQ(d->RDataAdr(), "500");
        EXPECT_EQ(d->lCompCode(), "800");
        EXPECT_EQ(d->lReadTrigger(), "810");
        EXPECT_EQ(d->lWriteTrigAdr(), "200");
        EXPECT_EQ(d->lWriteDataAdr(), "400");
        EXPECT_EQ(d->RStartAdr(), "0");
        EXPECT_EQ(d->WStartAdr(), "0");
        EXPECT_EQ(d->lMaxRWRegista, 200);
        EXPECT_EQ(d->PLC, 0);
        EXPECT_TRUE(d->sDataFileName.isEmpty());
        for (qint32 i = 0; i <= 31; ++i) {
            clsDeviceData *s = d->GetDeviceData(i);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->mlDReg, c.placement) << i;
            EXPECT_TRUE(s->DataPath.endsWith(QString::fromLatin1(c.library))) << i;
            EXPECT_EQ(s->FolderIndex(), "0");
        }
        for (qint32 i = 0; i <= 200; ++i) {
            EXPECT_EQ(d->GetWData(i)->Mode, 0) << i;
            EXPECT_EQ(d->GetRData(i)->Mode, 1) << i;
            EXPECT_EQ(d->GetWData(i)->DevNo, 0) << i;
        }
        EXPECT_EQ(d->GetDeviceData(32), nullptr);
        EXPECT_EQ(d->GetDeviceData(-1), nullptr);
        EXPECT_EQ(d->GetWData(201), nullptr);
        EXPECT_EQ(d->GetRData(-1), nullptr);
    }
}

TEST_F(CommonDataTest, ConstructionTakesTheLastFileAndWritesTheKeyWhenMissing)
{
    const QString fallback = home.path() + QStringLiteral("/.local/share/Tarnix");
    {
        clsCommonData d;
        EXPECT_EQ(d.sDataFileName, fallback);
    }
    EXPECT_EQ(lastSettingData(), fallback);
    gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), QStringLiteral("/x/y.k4N"));
    clsCommonData d;
    EXPECT_EQ(d.sDataFileName, "/x/y.k4N");
}

TEST_F(CommonDataTest, ClearDataKeepsWhatItShouldAndResetsTheRest)
{
    auto d = fresh(kNormal);
    d->bWrite = true;
    d->mKV4Version = QStringLiteral("200D");
    d->sLastErrorCode = QStringLiteral("4");
    d->mTriggerAdr = 1234;
    d->PLC = 2;
    d->sDataFileName = QStringLiteral("/a/b.k4N");
    gTrigRegKind = 1;
    gDataRegKind = 1;
    d->setDeviceCount(QStringLiteral("5"));
    d->GetWData(3)->DevNo = 4;
    d->setDeviceMode(kCompatible);
    d->ClearData();
    EXPECT_TRUE(d->bWrite);
    EXPECT_EQ(d->mKV4Version, "200D");
    EXPECT_EQ(d->sLastErrorCode, "4");
    EXPECT_EQ(d->mTriggerAdr, 200);
    EXPECT_EQ(d->PLC, 0);
    EXPECT_TRUE(d->sDataFileName.isEmpty());
    EXPECT_EQ(gTrigRegKind, 0);
    EXPECT_EQ(gDataRegKind, 0);
    EXPECT_EQ(d->DeviceCount(), "1");
    EXPECT_EQ(d->GetWData(3)->DevNo, 0);
    EXPECT_EQ(d->OccuTriggerAdr(), "490");
}

TEST_F(CommonDataTest, AddressPropertiesUseTheirRegisterKind)
{
    auto d = fresh(kNormal);
    gTrigRegKind = 1;
    gDataRegKind = 0;
    // T kind: hexadecimal now.
    struct TCase {
        const char *name;
        QString (clsCommonData::*get)() const;
        void (clsCommonData::*set)(const QString &);
    } tcases[] = {
        {"TriggerAdr", &clsCommonData::TriggerAdr, &clsCommonData::setTriggerAdr},
        {"lCompCode", &clsCommonData::lCompCode, &clsCommonData::setlCompCode},
        {"lReadTrigger", &clsCommonData::lReadTrigger, &clsCommonData::setlReadTrigger},
        {"lWriteTrigAdr", &clsCommonData::lWriteTrigAdr, &clsCommonData::setlWriteTrigAdr},
    };
    for (const TCase &c : tcases) {
        SCOPED_TRACE(c.name);
        (d.get()->*c.set)(QStringLiteral("c8"));
        EXPECT_EQ((d.get()->*c.get)(), "C8");
        (d.get()->*c.set)(QStringLiteral("XYZ"));
        EXPECT_EQ((d.get()->*c.get)(), "C8");
        (d.get()->*c.set)(QStringLiteral("9C40")); // 40000: no clamp
        EXPECT_EQ((d.get()->*c.get)(), "9C40");
    }
    // D kind stays decimal: "C8" does not parse and keeps the value.
    struct DCase {
        const char *name;
        QString (clsCommonData::*get)() const;
        void (clsCommonData::*set)(const QString &);
    } dcases[] = {
        {"OccuTriggerAdr", &clsCommonData::OccuTriggerAdr, &clsCommonData::setOccuTriggerAdr},
        {"RStartAdr", &clsCommonData::RStartAdr, &clsCommonData::setRStartAdr},
        {"WStartAdr", &clsCommonData::WStartAdr, &clsCommonData::setWStartAdr},
        {"lWriteDataAdr", &clsCommonData::lWriteDataAdr, &clsCommonData::setlWriteDataAdr},
        {"WDataAdr", &clsCommonData::WDataAdr, &clsCommonData::setWDataAdr},
        {"RDataAdr", &clsCommonData::RDataAdr, &clsCommonData::setRDataAdr},
    };
    for (const DCase &c : dcases) {
        SCOPED_TRACE(c.name);
        (d.get()->*c.set)(QStringLiteral("1000"));
        EXPECT_EQ((d.get()->*c.get)(), "1000");
        (d.get()->*c.set)(QStringLiteral("C8"));
        EXPECT_EQ((d.get()->*c.get)(), "1000");
    }
    d->setTriggerAdr(QStringLiteral("C8"));
    EXPECT_EQ(d->mTriggerAdr, 200);
    EXPECT_EQ(d->WriteTri2(), "C9");
    d->setOccuTriggerAdr(QStringLiteral("100"));
    EXPECT_EQ(d->CommCounter(), "101");
    // The stored numbers never change with the kind, only their text.
    gDataRegKind = 1;
    EXPECT_EQ(d->OccuTriggerAdr(), "64");
    EXPECT_EQ(d->DevVersion(), "66");
    d->mlCompCode = 255;
    d->mlReadTrigger = 15;
    EXPECT_EQ(d->lCompCode2(), "100");
    EXPECT_EQ(d->lReadTrigger2(), "10");
}

TEST_F(CommonDataTest, TriggerBlockFollowsTheTriggerAddressAndTheWorkingCount)
{
    auto d = fresh(kNormal);
    d->mTriggerAdr = 1000;
    d->mDummyDeviceCount = 10;
    const QString expected[][2] = {
        {d->WriteTri2(), "1001"},   {d->ReadTri1(), "1002"},    {d->ReadTri2(), "1003"},
        {d->ProConWTri1(), "1004"}, {d->ProConWTri2(), "1005"}, {d->ProConRTri1(), "1006"},
        {d->ProConRTri2(), "1007"}, {d->WFinTri1(), "1010"},    {d->WFinTri2(), "1011"},
        {d->RFinTri1(), "1012"},    {d->RFinTri2(), "1013"},    {d->WriteTable1(), "1020"},
        {d->WriteTable2(), "1049"}, {d->ReadTable1(), "1120"},  {d->ReadTable2(), "1149"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(e[0], e[1]);
    // The table ends follow the working count, not DeviceCount.
    EXPECT_EQ(d->DeviceCount(), "1");
    // Near the top of the number range the sums wrap instead of overflowing.
    d->mTriggerAdr = 2147483647;
    EXPECT_EQ(d->WriteTri2(), "-2147483648");
}

TEST_F(CommonDataTest, DeviceCountStartsRaisedSlotsAfreshAndKeepsTheRest)
{
    auto d = fresh(kCompatible);
    d->setDeviceCount(QStringLiteral("3"));
    for (qint32 i = 1; i <= 5; ++i) {
        choose(*d->GetDeviceData(i), 1, 1, 1);
        d->GetDeviceData(i)->mlDReg = 1000 + i;
    }
    d->setDeviceCount(QStringLiteral("5"));
    EXPECT_EQ(d->mDummyDeviceCount, 5);
    struct Expect {
        qint32 slot, placement;
        const char *folder;
    } afterRaise[] = {{3, 1003, "1"}, {4, 600, "0"}, {5, 600, "0"}};
    for (const Expect &e : afterRaise) {
        EXPECT_EQ(d->GetDeviceData(e.slot)->mlDReg, e.placement) << e.slot;
        EXPECT_EQ(d->GetDeviceData(e.slot)->FolderIndex(), e.folder) << e.slot;
    }
    for (qint32 i = 3; i <= 5; ++i)
        d->GetDeviceData(i)->mlDReg = 2000 + i;
    d->setDeviceCount(QStringLiteral("2"));
    EXPECT_EQ(d->GetDeviceData(3)->mlDReg, 2003);
    d->setDeviceCount(QStringLiteral("3"));
    EXPECT_EQ(d->GetDeviceData(3)->mlDReg, 600);
    EXPECT_EQ(d->GetDeviceData(4)->mlDReg, 2004);

    // Counts beyond the slots are kept to 1..31; a text that is no number
    // changes nothing.
    struct Count {
        const char *text, *result;
    } counts[] = {{"0", "1"}, {"-4", "1"}, {"32", "31"}, {"1000000", "31"}, {"abc", "31"}, {"7", "7"}};
    for (const Count &c : counts) {
        d->setDeviceCount(QString::fromLatin1(c.text));
        EXPECT_EQ(d->DeviceCount(), c.result) << c.text;
    }
}

TEST_F(CommonDataTest, RegisterLayoutWithAutomaticPlacement)
{
    // Placements with the mixed instruments of the fixture (see
    // chooseMixed): each block is the placement through placement + its
    // count, the next starts one register later (two in Compatible mode).
    struct Case {
        qint32 mode, count;
        qint32 slot2, last, wStart, rStart;
        const char *writeTable2, *readTable2;
    } cases[] = {
        {kNormal, 1, -1, 600, 605, 805, "222", "322"},
        {kNormal, 16, 605, 1093, 1096, 1296, "267", "367"},
        {kNormal, 31, 605, 1488, 1589, 1789, "312", "412"},
        {kSimple, 1, -1, 600, 605, 805, "222", "322"},
        {kSimple, 16, 605, 1093, 1096, 1296, "267", "367"},
        {kSimple, 31, 605, 1488, 1589, 1789, "312", "412"},
        {kCompatible, 1, -1, 500, 520, 720, "222", "322"},
        {kCompatible, 16, 520, 830, 840, 1040, "267", "367"},
        {kCompatible, 31, 520, 1147, 1170, 1370, "312", "412"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count);
        auto d = fresh(c.mode);
        chooseMixed(*d, c.count);
        d->DregCalc();
        if (c.slot2 > 0) {
            EXPECT_EQ(d->GetDeviceData(2)->mlDReg, c.slot2);
        }
        EXPECT_EQ(d->GetDeviceData(c.count)->mlDReg, c.last);
        EXPECT_EQ(d->mWStartAdr, c.wStart);
        EXPECT_EQ(d->mRStartAdr, c.rStart);
        EXPECT_EQ(d->WriteTable2(), c.writeTable2);
        EXPECT_EQ(d->ReadTable2(), c.readTable2);
        // No two instrument blocks of the layout share a register.
        for (qint32 i = 1; i <= c.count; ++i)
            for (qint32 j = i + 1; j <= c.count; ++j) {
                const clsDeviceData &a = *d->GetDeviceData(i);
                const clsDeviceData &b = *d->GetDeviceData(j);
                EXPECT_FALSE(a.checkAdressOverlap(b.mlDReg, b.GetDregCount())) << i << " " << j;
            }
        // Nor do the list areas with the last block.
        const clsDeviceData &last = *d->GetDeviceData(c.count);
        EXPECT_FALSE(d->checkAdressOverlap(d->mWStartAdr, last.mlDReg, last.GetDregCount(), 200));
    }
}

TEST_F(CommonDataTest, PlacementStartsFromSlotOne)
{
    // Slot 1 keeps a placement the user gave it.
    auto d = fresh(kCompatible);
    chooseMixed(*d, 2);
    d->GetDeviceData(1)->mlDReg = 7000;
    d->DregCalc();
    EXPECT_EQ(d->GetDeviceData(1)->mlDReg, 7000);
    EXPECT_EQ(d->GetDeviceData(2)->mlDReg, 7020);
    EXPECT_EQ(d->mWStartAdr, 7052);
}

TEST_F(CommonDataTest, OverlapOfAListAreaAndAnInstrumentBlock)
{
    auto d = fresh(kSimple);
    struct Case {
        qint32 listStart, blockStart, blockCount, listCount;
        bool overlap;
    } cases[] = {
        {1000, 1005, 3, 5, false}, // list 1000..1004, block 1005..1008
        {1000, 1004, 3, 5, true},  // block starts on the list's last register
        {1000, 990, 10, 5, true},  // block 990..1000 reaches the list's first
        {1000, 990, 9, 5, false},  // block 990..999 ends before it
        {1000, 990, 15, 5, true},  // block 990..1005 covers the whole list
        {1000, 990, 40, 5, true},  // block far past it
        {1000, 1002, 0, 5, true},  // a block of its status register alone
        {1000, 990, 20, 0, false}, // an empty list uses no register
        {1000, 990, 20, -3, false},
        {1000, 1000, -1, 5, false},
        {2147483600, 2147483640, 5, 100, true}, // no wrap at the top of the range
    };
    for (const Case &c : cases)
        EXPECT_EQ(d->checkAdressOverlap(c.listStart, c.blockStart, c.blockCount, c.listCount), c.overlap)
            << c.listStart << " " << c.blockStart << " " << c.blockCount << " " << c.listCount;
}

TEST_F(CommonDataTest, OverlapOfAConfigurationThatOverlapsAndOneThatDoesNot)
{
    auto d = fresh(kSimple);
    chooseMixed(*d, 3);
    d->DregCalc(); // 600 (4), 605 (14), 620 (100): lists from 721
    d->GetWData(5)->DevNo = 1;
    d->GetRData(2)->DevNo = 2;
    const auto overlaps = [&d]() {
        for (qint32 i = 1; i <= 3; ++i) {
            const clsDeviceData &s = *d->GetDeviceData(i);
            if (d->checkAdressOverlap(d->mWStartAdr, s.mlDReg, s.GetDregCount(), d->GetWDataMaxCount())
                || d->checkAdressOverlap(d->mRStartAdr, s.mlDReg, s.GetDregCount(), d->GetRDataMaxCount()))
                return true;
        }
        return false;
    };
    EXPECT_EQ(d->mWStartAdr, 721);
    EXPECT_FALSE(overlaps());
    // The write list moved onto instrument 3's last register.
    d->mWStartAdr = 716; // entries 1..5: 716..720, instrument 3: 620..720
    EXPECT_TRUE(overlaps());
    d->mWStartAdr = 721;
    d->mRStartAdr = 600;
    EXPECT_TRUE(overlaps());
}

TEST_F(CommonDataTest, VersionAndRevisionOfTheDevice)
{
    auto d = fresh(kNormal);
    struct Case {
        const char *text;
        float version;
        const char *revision;
    } cases[] = {
        {"200D", 2.0f, "D"}, {"115 ", 1.15f, " "}, {"", 0.0f, " "}, {"ABC", 0.0f, "C"},
        {"2", 2.0f, "2"},    {"301A", 3.01f, "A"}, {"1", 1.0f, "1"},
    };
    for (const Case &c : cases) {
        d->mKV4Version = QString::fromLatin1(c.text);
        EXPECT_FLOAT_EQ(d->KV4Version(), c.version) << c.text;
        EXPECT_EQ(d->KV4Revision(), c.revision) << c.text;
    }
}

TEST_F(CommonDataTest, TitlesLabelsAndClamps)
{
    auto d = fresh(kNormal);
    struct Case {
        qint32 plc, trigKind, dataKind;
        const char *tTitle, *dTitle, *tLabel, *dLabel;
    } cases[] = {
        {0, 0, 0, "@", "*", "D", "D"}, {0, 1, 0, "@", "*", "W", "D"}, {0, 0, 1, "@", "*", "D", "W"},
        {0, 5, 5, "@", "*", "", ""},   {1, 1, 1, " ", " ", "D", "D"}, {2, 0, 1, " ", " ", "D", "D"},
    };
    for (const Case &c : cases) {
        d->PLC = c.plc;
        gTrigRegKind = c.trigKind;
        gDataRegKind = c.dataKind;
        EXPECT_EQ(d->GetTTitle(), c.tTitle) << c.plc;
        EXPECT_EQ(d->GetDTitle(), c.dTitle) << c.plc;
        EXPECT_EQ(d->GetTRegLabel(), c.tLabel) << c.plc << c.trigKind;
        EXPECT_EQ(d->GetDRegLabel(), c.dLabel) << c.plc << c.dataKind;
    }
    gTrigRegKind = 1;
    gDataRegKind = 0;
    EXPECT_EQ(d->checkTAddres(QStringLiteral("7D01"), 5), "7D00");
    EXPECT_EQ(d->checkTAddres(QStringLiteral("zz"), 5), "5");
    EXPECT_EQ(d->checkDAddres(QStringLiteral("-3"), 5), "0");
    EXPECT_EQ(d->checkDAddres(QStringLiteral("40000"), 5), "32000");
}

TEST_F(CommonDataTest, ListCountsAndClearing)
{
    auto d = fresh(kSimple);
    EXPECT_EQ(d->GetWDataMaxCount(), 0);
    EXPECT_EQ(d->UseWCount(), 0);
    d->GetWData(3)->DevNo = 1;
    d->GetWData(150)->DevNo = 2;
    d->GetRData(200)->DevNo = 31;
    d->GetWData(0)->DevNo = 5; // entry 0 is never counted
    EXPECT_EQ(d->GetWDataMaxCount(), 150);
    EXPECT_EQ(d->UseWCount(), 2);
    EXPECT_EQ(d->GetRDataMaxCount(), 200);
    EXPECT_EQ(d->UseRCount(), 1);
    d->lMaxRWRegista = 100;
    EXPECT_EQ(d->GetWDataMaxCount(), 3);
    EXPECT_EQ(d->GetRDataMaxCount(), 0);
    EXPECT_EQ(d->UseRCount(), 1);
    d->lMaxRWRegista = 5000; // never beyond the list
    EXPECT_EQ(d->GetRDataMaxCount(), 200);

    clsRWData *kept = d->GetWData(150);
    kept->ParamName = QStringLiteral("PV");
    d->ClearRWData();
    EXPECT_EQ(d->GetWData(150), kept); // entries are reset in place
    EXPECT_EQ(kept->DevNo, 0);
    EXPECT_TRUE(kept->ParamName.isEmpty());
    EXPECT_EQ(d->GetRData(200)->Mode, 1);
    EXPECT_EQ(d->GetWData(0)->Mode, 0);
}

TEST_F(CommonDataTest, SimpleDataClearAsksOnlyWhenThereIsSomethingToLose)
{
    auto d = fresh(kSimple);
    ScriptedPrompt yes(true), no(false);
    d->setUserPrompt(&no);
    EXPECT_TRUE(d->SimpleDataClear());
    EXPECT_TRUE(no.asked.isEmpty());

    d->GetRData(7)->DevNo = 3;
    EXPECT_FALSE(d->SimpleDataClear());
    ASSERT_EQ(no.asked.size(), 1);
    EXPECT_EQ(no.asked.at(0), "Tarnix: ReturnPageInfoMessage");
    EXPECT_EQ(d->GetRData(7)->DevNo, 3);

    d->setUserPrompt(nullptr);
    EXPECT_FALSE(d->SimpleDataClear());
    EXPECT_EQ(d->GetRData(7)->DevNo, 3);

    d->setUserPrompt(&yes);
    EXPECT_TRUE(d->SimpleDataClear());
    EXPECT_EQ(d->GetRData(7)->DevNo, 0);
    EXPECT_EQ(d->GetRData(7)->Mode, 1);
}

TEST_F(CommonDataTest, MaxTimerOfTheChosenTypes)
{
    auto d = fresh(kNormal);
    chooseMixed(*d, 3); // timers 5, 30 and 40 s
    EXPECT_EQ(d->calcMaxTimer(), "40Sec");
    EXPECT_EQ(d->MaxTimer(), 40);
    d->setDeviceCount(QStringLiteral("2"));
    EXPECT_EQ(d->calcMaxTimer(), "30Sec");
    // A slot whose type cannot be reached is skipped.
    d->GetDeviceData(2)->setTypeIndex(QStringLiteral("99"));
    EXPECT_EQ(d->calcMaxTimer(), "5Sec");
}

TEST_F(CommonDataTest, LastFoldersFallBackToTheDesktop)
{
    auto d = fresh(kNormal);
    const QString folder = home.file(QStringLiteral("settings"));
    QDir().mkpath(folder);
    gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), folder + QStringLiteral("/a.k4N"));
    gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastExportData"), QStringLiteral("/no/such/b.csv"));
    EXPECT_EQ(d->GetLastFolder(), folder);
    EXPECT_EQ(d->GetLastExportFolder(), gLib().getSPFolder(0));
}

class LogTest : public SettingsTest
{
protected:
    LogTest() { makeFolder(QStringLiteral("Log")); }
    QByteArray logBytes() const { return readAll(home.dataFolder() + QStringLiteral("/Log/Tarnix.log")); }
};

// The first start makes the settings object before Data fills the library.
TEST_F(EmptyLibraryTest, SlotsListTheLibraryAgainAfterItWasFilled)
{
    clsCommonData d;
    ASSERT_LE(d.GetDeviceData(1)->GetDeviceMax(), 0);
    copyTree(sourceDir() + QStringLiteral("/data/Data"), QStringLiteral("Data"));
    d.rereadLibrary();
    EXPECT_GT(d.GetDeviceData(1)->GetDeviceMax(), 0);
    EXPECT_FALSE(d.GetDeviceData(1)->DeviceName.isEmpty());
}

TEST_F(CommonDataTest, RereadingTheLibraryKeepsEverySlotsChoice)
{
    auto d = fresh(kNormal);
    choose(*d->GetDeviceData(2), 3, 0, 1);
    const QString name = d->GetDeviceData(2)->DeviceName;
    const QString type = d->GetDeviceData(2)->TypeName;
    d->rereadLibrary();
    const clsDeviceData &s = *d->GetDeviceData(2);
    EXPECT_EQ(s.FolderIndex(), "3");
    EXPECT_EQ(s.DeviceIndex(), "0");
    EXPECT_EQ(s.TypeIndex(), "1");
    EXPECT_EQ(s.DeviceName, name);
    EXPECT_EQ(s.TypeName, type);
}

TEST_F(LogTest, EverySlotLookupIsTraced)
{
    auto d = fresh(kNormal);
    d->GetDeviceData(5);
    d->GetDeviceData(40);
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("GetDeviceData Index5 DevicesUBound 31"));
    EXPECT_TRUE(log.contains("GetDeviceData Index40 DevicesUBound 31"));
}

TEST_F(LogTest, DefinitionCheckReportsTypesWhoseRowsDoNotMatch)
{
    // A model whose one type has 3 registers but 3 screen rows (4 expected).
    writeLines(QStringLiteral("Data/99_Other/98_BAD.csv"),
               {QStringLiteral("KV4D Device Information File Version,1"), QStringLiteral("DeviceType,x"),
                QStringLiteral("DeviceName,BAD"), QStringLiteral("TypeMax,1"), QStringLiteral("TypeNo.,1"),
                QStringLiteral("TypeName,T"), QStringLiteral("ReferenceMax,1"), QStringLiteral("Reference,30101,3"),
                QStringLiteral("ScreenInfoMax,3"), QStringLiteral("ScreenInfo,0,a,-"),
                QStringLiteral("ScreenInfo,1,b,30101"), QStringLiteral("ScreenInfo,2,c,30102")});
    auto d = fresh(kNormal);
    d->CheckDeviceData();
    const QString log = Codepage::fromAnsi(logBytes());
    EXPECT_TRUE(log.contains(QStringLiteral(u"[E]:定義エラー：") + dataFolder()
                             + QStringLiteral("/Data/99_Other/98_BAD.csv:T:RefCount=3:ScreenCount=3")))
        << log.toStdString();
    // Word-only types of the shipped libraries follow the rule.
    EXPECT_FALSE(log.contains(QStringLiteral("01_SAMPLE-WORD.csv")));
    EXPECT_FALSE(log.contains(QStringLiteral("Data_c/01_Controller/01_VC31.csv")));
}

} // namespace
