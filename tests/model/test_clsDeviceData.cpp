#include "ModelTestSupport.h"

#include "library/clsLibrary.h"
#include "model/LibraryListing.h"
#include "model/DeviceMode.h"
#include "model/clsDeviceData.h"

#include <QThread>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace {

// The fixture libraries (tests/model/fixtures, made by make-fixtures.py)
// in a private data folder, with an empty category added: Data has
// 01_Sound, 02_Broken and 03_Empty, Data_c has 01_Compat.
class Slot : public ModelTest
{
protected:
    Slot()
    {
        const QString fixtures = sourceDir() + "/tests/model/fixtures";
        copyTree(fixtures + "/Data", "Data");
        copyTree(fixtures + "/Data_c", "Data_c");
        makeFolder("Data/03_Empty");
    }
};

// Gives a folder (or file) the modification time `secondsAgo` in the
// past: a library installed long ago, whose listings may be remembered.
void age(const QString &path, qint64 secondsAgo)
{
    const timespec now = {qint64(time(nullptr)) - secondsAgo, 0};
    const timespec times[2] = {now, now};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

TEST(SlotRegisters, CountByReference)
{
    const struct { qint32 ref; qint32 count; qint32 regs; } cases[] = {
        {19999, 9, 2}, {19999, 8, 1}, {20000, 9, 9}, {0, 0, 0},   {1, 1, 1},
        {30101, 0, 0}, {30101, -3, 0}, {5, -9, 0}, {19999, std::numeric_limits<qint32>::max(), 268435456},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clsDeviceData::GetDregCountByRef(c.ref, c.count), c.regs) << c.ref << " " << c.count;
}

TEST_F(Slot, StartsOnTheFirstChoiceOfTheNormalLibrary)
{
    clsDeviceData s;
    EXPECT_EQ(s.DataPath, dataFolder() + "/Data/");
    EXPECT_EQ(s.mlDReg, 600);
    EXPECT_EQ(s.FolderIndex(), "0");
    EXPECT_EQ(s.DeviceIndex(), "0");
    EXPECT_EQ(s.TypeIndex(), "0");
    EXPECT_EQ(s.CategoryName, "01_Sound");
    EXPECT_EQ(s.DataFile, dataFolder() + "/Data/01_Sound/01_GOOD.csv");
    EXPECT_EQ(s.DeviceName, "01_GOOD");
    EXPECT_EQ(s.GetDeviceName(), "GOOD");
    EXPECT_EQ(s.TypeName, "ワード型");
    EXPECT_EQ(s.DeviceInfo.DeviceName, "GOOD");
}

TEST_F(Slot, ListsCategoriesModelsAndTypesInNameOrder)
{
    clsDeviceData s;
    EXPECT_EQ(s.GetFolderMax(), 2);
    EXPECT_EQ(s.GetFolderList(0), "01_Sound");
    EXPECT_EQ(s.GetFolderList(2), "03_Empty");
    EXPECT_EQ(s.GetFolderList(3), "");
    EXPECT_EQ(s.GetFolderList(-1), "");

    // Only csv files, in any case of the extension; the text file is no model.
    const QStringList models{"01_GOOD.csv", "02_STOP.csv", "03_LF.csv", "04_PADDED.csv", "05_ROWS.csv", "06_lower.CSV"};
    ASSERT_EQ(s.GetDeviceMax(), models.size() - 1);
    for (int i = 0; i < models.size(); ++i)
        EXPECT_EQ(s.GetDeviceList(i), models[i]);
    EXPECT_EQ(s.GetDeviceList(6), "");

    EXPECT_EQ(s.GetTypeMax(), 2);
    ASSERT_TRUE(s.GetTypeList(0));
    EXPECT_EQ(s.GetTypeList(1)->TypeName(), "ビット型");
    EXPECT_FALSE(s.GetTypeList(2));  // the spare
    EXPECT_FALSE(s.GetTypeList(-1));
}

TEST_F(Slot, CascadeFollowsEachChoice)
{
    clsDeviceData s;
    s.setDeviceIndex("5");
    EXPECT_EQ(s.DataFile, dataFolder() + "/Data/01_Sound/06_lower.CSV");
    EXPECT_EQ(s.DeviceName, "06_lower");
    EXPECT_EQ(s.TypeIndex(), "0");
    EXPECT_EQ(s.TypeName, "小文字");

    s.setDeviceIndex("0");
    s.setTypeIndex("1");
    EXPECT_EQ(s.TypeName, "ビット型");
    EXPECT_EQ(s.GetDregCount(), 5);  // 2 words, 9 bits in 2 registers, 8 bits in 1

    // A text that is no whole number keeps the index and what follows it.
    s.setTypeIndex("x");
    s.setDeviceIndex("");
    s.setFolderIndex("one");
    EXPECT_EQ(s.FolderIndex(), "0");
    EXPECT_EQ(s.DeviceIndex(), "0");
    EXPECT_EQ(s.TypeIndex(), "0");  // the DeviceIndex Let chose type 0 again
    EXPECT_EQ(s.TypeName, "ワード型");

    // A type index outside the list keeps the name, counts nothing.
    s.setTypeIndex("-1");
    EXPECT_EQ(s.TypeName, "ワード型");
    EXPECT_EQ(s.GetDregCount(), 0);
    s.setTypeIndex("7");
    EXPECT_EQ(s.TypeName, "ワード型");
    EXPECT_EQ(s.GetDregCount(), 0);

    s.setFolderIndex("1");
    EXPECT_EQ(s.CategoryName, "02_Broken");
    EXPECT_EQ(s.DeviceName, "01_NONNUM");
    EXPECT_EQ(s.TypeName, "良い");
}

// A choice that names no definition file gives an empty definition: the
// slot never goes on with the previous model's types and registers.
TEST_F(Slot, NoPreviousDefinitionSurvivesAChoiceWithoutFile)
{
    clsDeviceData s;
    ASSERT_EQ(s.GetDregCount(), 5);

    s.setFolderIndex("2");  // a category without csv files
    EXPECT_EQ(s.CategoryName, "03_Empty");
    EXPECT_EQ(s.GetDeviceMax(), 0);
    EXPECT_EQ(s.GetDeviceList(0), "");
    EXPECT_EQ(s.DeviceName, "");
    EXPECT_EQ(s.DeviceInfo.TypeMax(), 0);
    EXPECT_EQ(s.GetTypeMax(), 0);
    EXPECT_EQ(s.TypeName, "");
    EXPECT_EQ(s.GetDregCount(), 0);

    s.setFolderIndex("0");
    s.setDeviceIndex("40");  // a stored index past the list
    EXPECT_EQ(s.DeviceName, "01_GOOD");  // the names stay,
    EXPECT_EQ(s.DeviceInfo.TypeMax(), 0);  // the definition does not
    EXPECT_EQ(s.GetDregCount(), 0);

    s.setDeviceIndex("0");
    QFile::remove(s.DataFile);
    s.setDeviceIndex("0");
    EXPECT_EQ(s.DeviceInfo.TypeMax(), 0);
    EXPECT_EQ(s.GetDregCount(), 0);

    s.setFolderIndex("-4");
    EXPECT_EQ(s.CategoryName, "01_Sound");
    EXPECT_EQ(s.GetDeviceMax(), 0);
    EXPECT_EQ(s.GetDregCount(), 0);
}

// The category and model lists of a library that has not changed for
// long may come from memory; every change to it must still show at the
// next step of the cascade.
TEST_F(Slot, ChangesToASettledLibraryShowAtTheNextStep)
{
    const QStringList folders{"Data", "Data/01_Sound", "Data/02_Broken", "Data/03_Empty"};
    for (const QString &f : folders)
        age(dataPath(f), 3600);
    clsDeviceData s, other;
    ASSERT_EQ(s.GetFolderMax(), 2);
    ASSERT_EQ(other.GetDeviceMax(), 5);

    makeFolder("Data/00_First");  // a category added: the library's time moves on
    EXPECT_EQ(s.GetFolderList(0), "00_First");
    EXPECT_EQ(s.GetFolderMax(), 3);
    other.setFolderIndex("1");
    EXPECT_EQ(other.CategoryName, "01_Sound");
    age(dataPath("Data"), 3000);

    // A model removed and the category's old time put back: its
    // status-change time still tells (past one tick of the file clock).
    QThread::msleep(30);
    ASSERT_TRUE(QFile::remove(dataPath("Data/01_Sound/02_STOP.csv")));
    age(dataPath("Data/01_Sound"), 3600);
    other.setFolderIndex("1");
    ASSERT_EQ(other.GetDeviceMax(), 4);
    EXPECT_EQ(other.GetDeviceList(1), "03_LF.csv");

    // A model replaced by a file of another name, time put back as well.
    QThread::msleep(30);
    ASSERT_TRUE(QFile::rename(dataPath("Data/01_Sound/03_LF.csv"), dataPath("Data/01_Sound/02_LF.csv")));
    age(dataPath("Data/01_Sound"), 3600);
    other.setFolderIndex("1");
    EXPECT_EQ(other.GetDeviceList(1), "02_LF.csv");
    other.setDeviceIndex("1");
    EXPECT_EQ(other.DeviceName, "02_LF");

    ASSERT_TRUE(QDir(dataPath("Data/00_First")).removeRecursively());
    EXPECT_EQ(s.GetFolderList(0), "01_Sound");
    ASSERT_TRUE(QDir(dataPath("Data")).removeRecursively());
    EXPECT_EQ(s.GetFolderList(0), "");
    s.setFolderIndex("0");
    EXPECT_EQ(s.GetFolderMax(), 0);
    EXPECT_EQ(s.GetDeviceMax(), 0);
    EXPECT_EQ(s.DeviceInfo.TypeMax(), 0);
}

// A symbolic link can lose or change its target without its folder
// showing it: such a folder is listed afresh every time.
TEST_F(Slot, FoldersHoldingLinksAreListedAfresh)
{
    makeFolder("elsewhere/cat");
    writeBytes("elsewhere/model.csv", "DeviceName,LINKED\r\n");
    ASSERT_TRUE(QFile::link(dataPath("elsewhere/cat"), dataPath("Data/04_Linked")));
    ASSERT_TRUE(QFile::link(dataPath("elsewhere/model.csv"), dataPath("Data/03_Empty/01_LINKED.csv")));
    for (const char *f : {"Data", "Data/03_Empty"})
        age(dataPath(f), 3600);
    const QString lib = dataPath("Data");
    const QString empty = dataPath("Data/03_Empty");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LibraryListing::folders(lib), (QStringList{"01_Sound", "02_Broken", "03_Empty", "04_Linked"}));
        EXPECT_EQ(LibraryListing::files(empty, "csv"), QStringList{"01_LINKED.csv"});
    }
    ASSERT_TRUE(QDir(dataPath("elsewhere")).removeRecursively());
    EXPECT_EQ(LibraryListing::folders(lib), (QStringList{"01_Sound", "02_Broken", "03_Empty"}));
    EXPECT_EQ(LibraryListing::files(empty, "csv"), QStringList{""});
    makeFolder("elsewhere/cat");
    writeBytes("elsewhere/model.csv", "DeviceName,BACK\r\n");
    EXPECT_EQ(LibraryListing::folders(lib), (QStringList{"01_Sound", "02_Broken", "03_Empty", "04_Linked"}));
    EXPECT_EQ(LibraryListing::files(empty, "csv"), QStringList{"01_LINKED.csv"});
}

// The listings are those of the library functions, for every kind of
// folder and extension list they are asked about.
TEST_F(Slot, ListingsAreThoseOfTheLibrary)
{
    age(dataPath("Data"), 3600);
    age(dataPath("Data/01_Sound"), 3600);
    const QString sound = dataPath("Data/01_Sound");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LibraryListing::folders(dataPath("Data")), gLib().getFolderListEx(dataPath("Data")));
        EXPECT_EQ(LibraryListing::files(sound, "csv"), gLib().getFileListEx(sound, "csv"));
        EXPECT_EQ(LibraryListing::files(sound, "txt"), QStringList{"notes.txt"});  // not the csv listing
        EXPECT_EQ(LibraryListing::files(sound, "csv\ttxt").size(), 7);
        EXPECT_EQ(LibraryListing::folders(sound), QStringList{""});
        EXPECT_EQ(LibraryListing::folders(dataPath("missing")), QStringList{""});
        EXPECT_EQ(LibraryListing::files(dataPath("missing"), "csv"), QStringList{""});
    }
}

TEST_F(Slot, ClearDataSwitchesLibrary)
{
    clsDeviceData s;
    s.ClearData(DeviceMode::Compatible);
    EXPECT_EQ(s.DataPath, dataFolder() + "/Data_c/");
    EXPECT_EQ(s.mlDReg, 500);
    EXPECT_EQ(s.CategoryName, "01_Compat");  // the name follows the library
    EXPECT_EQ(s.DeviceName, "01_CW");
    EXPECT_EQ(s.TypeName, "互換");
    EXPECT_EQ(s.GetDregCount(), 4);

    s.mlDReg = 777;
    s.ClearData(DeviceMode::Normal);
    EXPECT_EQ(s.DataPath, dataFolder() + "/Data/");
    EXPECT_EQ(s.mlDReg, 600);
    EXPECT_EQ(s.CategoryName, "01_Sound");
    EXPECT_EQ(s.DeviceName, "01_GOOD");
    s.ClearData(DeviceMode::SimpleRW);
    EXPECT_EQ(s.DataPath, dataFolder() + "/Data/");
}

// Both blocks as closed ranges of the registers they use: placement ..
// placement + count, in every mode.
TEST_F(Slot, OverlapIsAClosedIntervalIntersection)
{
    clsDeviceData normal;  // 01_GOOD type 1: 3 + 2 words, block 600..605
    ASSERT_EQ(normal.GetDregCount(), 5);
    clsDeviceData compat;
    compat.ClearData(DeviceMode::Compatible);  // 01_CW: 4 words, block 500..504
    ASSERT_EQ(compat.GetDregCount(), 4);
    // Where "place after the previous instrument" puts the next one.
    const qint32 after = compat.mlDReg + compat.GetDregCount() + 1;

    const struct { const char *what; const clsDeviceData *slot; qint32 start; qint32 count; bool overlap; } cases[] = {
        {"equal", &normal, 600, 5, true},
        {"containing", &normal, 590, 30, true},
        {"contained", &normal, 602, 1, true},
        {"touching the last register", &normal, 605, 0, true},
        {"touching the first register", &normal, 590, 10, true},
        {"one register after", &normal, 606, 0, false},
        {"one register before", &normal, 589, 10, false},
        {"far away", &normal, 1000, 20, false},
        {"no registers", &normal, 602, -1, false},
        {"compat: equal", &compat, 500, 4, true},
        {"compat: touching the last register", &compat, 504, 4, true},
        {"compat: placed after the previous instrument", &compat, after, 4, false},
        {"compat: ending on the first register", &compat, 496, 4, true},
        {"compat: ending one register before", &compat, 495, 4, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.slot->checkAdressOverlap(c.start, c.count), c.overlap) << c.what;

    // Addresses near the end of the number range do not wrap.
    normal.mlDReg = std::numeric_limits<qint32>::max() - 2;
    EXPECT_TRUE(normal.checkAdressOverlap(std::numeric_limits<qint32>::max(), 10));
    EXPECT_FALSE(normal.checkAdressOverlap(std::numeric_limits<qint32>::min(), 10));
}

TEST_F(Slot, PlacementTextFollowsTheDataRegisterKind)
{
    clsDeviceData s;
    gDataRegKind = 1;
    EXPECT_EQ(s.lDReg(), "258");
    s.setlDReg("3e8");
    EXPECT_EQ(s.mlDReg, 1000);
    s.setlDReg("zz");
    EXPECT_EQ(s.mlDReg, 1000);
    s.setlDReg("7D01");
    EXPECT_EQ(s.mlDReg, 32001);  // a Let does not clamp
    gDataRegKind = 0;
    EXPECT_EQ(s.lDReg(), "32001");
    s.setlDReg("600");
    EXPECT_EQ(s.mlDReg, 600);
}

TEST_F(Slot, DeviceNameWithoutOrderPrefix)
{
    clsDeviceData s;
    const struct { const char *title; const char *name; } cases[] = {
        {"05_X1", "X1"}, {"01_VC33-HC", "VC33-HC"}, {"X1", ""}, {"abc", ""}, {"", ""},
    };
    for (const auto &c : cases) {
        s.DeviceName = c.title;
        EXPECT_EQ(s.GetDeviceName(), QString(c.name)) << c.title;
    }
}

} // namespace
