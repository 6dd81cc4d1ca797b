#include "ModelTestSupport.h"

#include "model/clsRWData.h"
#include "model/clsRefDic.h"

namespace {

// The fixture dictionary (tests/model/fixtures/Data_ref): a root
// Version.txt, 01_Sound with the files 01_GOOD.csv and z_top.csv and the
// sub-folder A_sub/02_SUB.csv (bare LF), plus an empty folder.
class Dictionary : public ModelTest
{
protected:
    Dictionary()
    {
        copyTree(sourceDir() + "/tests/model/fixtures/Data_ref", "Data_ref");
        makeFolder("Data_ref/00_NoFiles");
        dic.makeRefDictrionary();
        dic.makeComboStr();
    }
    clsRefDic dic;
};

TEST_F(Dictionary, DevicesInWalkOrderFilesBeforeSubFolders)
{
    // The root's version note is read like any other file.
    EXPECT_EQ(dic.DeviceList.keys(), (QStringList{"Version", "01_GOOD", "z_top", "02_SUB"}));
    EXPECT_EQ(dic.DeviceComboStr, "Version\t01_GOOD\tz_top\t02_SUB");
    EXPECT_EQ(dic.CatComboStr.value("Version"), "V0.01");
    EXPECT_EQ(dic.ParamComboStr.value("Version").value("V0.01"), "");
    EXPECT_EQ(dic.CatComboStr.value("02_SUB"), "下");
    EXPECT_EQ(dic.DeviceDic.value("02_SUB").value("下").value("最後"), "2");
}

TEST_F(Dictionary, FirstOccurrenceWinsWithoutRegardToCase)
{
    // Categories and parameters that differ only in case are one.
    EXPECT_EQ(dic.CatList.value("01_GOOD").keys(), (QStringList{"計測", "Setting", "空カテゴリ"}));
    EXPECT_EQ(dic.CatComboStr.value("01_GOOD"), "計測\tSetting\t空カテゴリ");
    EXPECT_EQ(dic.ParamComboStr.value("01_GOOD").value("計測"), "測定値\t目標値\t別名\t番号なし");
    EXPECT_EQ(dic.ParamComboStr.value("01_good").value("SETTING"), "Alarm\tLimit");
    EXPECT_EQ(dic.ParamComboStr.value("01_GOOD").value("空カテゴリ"), "");

    const auto &measure = dic.DeviceDic.value("01_good").value("計測");
    const struct { const char *param; const char *ref; } refs[] = {
        {"測定値", "30101"},    // the later 39999 does not replace it
        {"目標値", "030102"},   // as written
        {"別名", "30101"},
        {"番号なし", ""},       // a line without a reference number
    };
    for (const auto &r : refs)
        EXPECT_EQ(measure.value(r.param), QString(r.ref)) << r.param;
    EXPECT_FALSE(measure.contains("番号なし"));
    EXPECT_EQ(dic.DeviceDic.value("01_GOOD").value("setting").value("ALARM"), "40101");

    // The reverse map keeps the first parameter of a number, under the
    // number's decimal text.
    const struct { const char *ref; const char *catParam; } reverse[] = {
        {"30101", "計測,測定値,"}, {"030101", "計測,測定値,"}, {" 30101 ", "計測,測定値,"},
        {"30102", "計測,目標値,"}, {"39999", "計測,測定値,"},   {"40102", "SETTING,alarm,"},
        {"40103", "setting,Limit,"}, {"12345", ""},
    };
    for (const auto &r : reverse)
        EXPECT_EQ(dic.FindCatParam("01_GOOD", r.ref), QString(r.catParam)) << r.ref;
    EXPECT_EQ(dic.FindCatParam("no such device", "30101"), "");
    EXPECT_EQ(dic.RefToCatParam.value("01_GOOD").keys(),
              (QStringList{"30101", "30102", "39999", "40101", "40102", "40103"}));
}

TEST_F(Dictionary, SecondComboBuildAppendsDevicesOnly)
{
    dic.makeComboStr();
    EXPECT_EQ(dic.DeviceComboStr, "Version\t01_GOOD\tz_top\t02_SUBVersion\t01_GOOD\tz_top\t02_SUB");
    EXPECT_EQ(dic.CatComboStr.value("01_GOOD"), "計測\tSetting\t空カテゴリ");
}

TEST(DictionaryMissing, NoFolderGivesEmptyMapsAndTexts)
{
    TempHome home;
    clsRefDic dic;
    dic.makeRefDictrionary();
    dic.makeComboStr();
    EXPECT_TRUE(dic.DeviceDic.isEmpty());
    EXPECT_TRUE(dic.DeviceList.isEmpty());
    EXPECT_TRUE(dic.RefToCatParam.isEmpty());
    EXPECT_EQ(dic.DeviceComboStr, "");
    EXPECT_TRUE(dic.CatComboStr.isEmpty());
}

class ListEntry : public ModelTest
{
};

TEST_F(ListEntry, DeviceLabel)
{
    const struct { qint32 no; const char *name; const char *label; } cases[] = {
        {5, "01_X1", "05/X1"}, {12, "02_VC33-HC", "12/VC33-HC"}, {0, "01_X1", ""}, {5, "X", "05/"},
    };
    for (const auto &c : cases) {
        clsRWData e;
        e.DevNo = c.no;
        e.DevName = c.name;
        EXPECT_EQ(e.GetDeviceLabel(), QString(c.label)) << c.no << " " << c.name;
    }
}

TEST_F(ListEntry, AddressInTheDataRegisterKind)
{
    clsRWData e;
    EXPECT_EQ(e.DAddress(), "");
    e.setDAddress("100");  // a new entry holds no number to fall back on
    EXPECT_EQ(e.mDAddress, "");

    gDataRegKind = 1;
    e.mDAddress = "1000";
    EXPECT_EQ(e.DAddress(), "3E8");
    e.setDAddress("3E9");
    EXPECT_EQ(e.mDAddress, "1001");
    e.setDAddress("xyz");
    EXPECT_EQ(e.mDAddress, "1001");
    gDataRegKind = 0;
    EXPECT_EQ(e.DAddress(), "1001");
    e.setDAddress("40000");
    EXPECT_EQ(e.mDAddress, "40000");  // not clamped
}

} // namespace
