#include "ModelTestSupport.h"

#include "model/clsDeviceInfo.h"
#include "model/clsType.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString kFirst = QStringLiteral("KV4D Device Information File Version,1");

QStringList head(int typeMax, const QString &name = QStringLiteral("MODEL"))
{
    return {kFirst, QStringLiteral("DeviceType,調節計"), QStringLiteral("DeviceName,") + name,
            QStringLiteral("TypeMax,%1").arg(typeMax)};
}

// A complete type: two word groups padded to six rows, six screen rows.
QStringList typeRows(int no, const QString &name = QString())
{
    QStringList r{QStringLiteral(",,,"), QStringLiteral("TypeNo.,%1").arg(no)};
    if (!name.isEmpty())
        r << QStringLiteral("TypeName,") + name;
    r << "R/W(1/0),1" << "R/W(0/1),0" << "StartDelayTimer(Sec),5" << "CommDeviceChangeTimer(mSec),50"
      << "TransTimingTimer(mSec),20" << "NoResponseJudgmentTimer(mSec),300" << "ReferenceMax,6"
      << "Reference,30101,3" << "Reference,40101,2" << "Reference,-,0" << "Reference,-,0" << "Reference,-,0"
      << "Reference,-,0" << "ScreenInfoMax,6" << "ScreenInfo,0,通信エラー,－" << "ScreenInfo,1,測定値,30101"
      << "ScreenInfo,2,目標値,30102" << "ScreenInfo,3,出力,30103" << "ScreenInfo,4,設定1,40101"
      << "ScreenInfo,5,設定2,40102";
    return r;
}

class DefinitionRead : public ModelTest
{
protected:
    // Writes the lines as a definition file and reads it into info.
    bool read(const QStringList &lines)
    {
        writeLines("def.csv", lines);
        return info.readDeviceInfo(dataPath("def.csv"));
    }
    clsDeviceInfo info;
};

TEST_F(DefinitionRead, ReadsHeaderTypesTimersAndRows)
{
    QStringList lines = head(2, "VC31");
    lines += typeRows(1, "標準");
    QStringList second = typeRows(2);
    second.replaceInStrings("StartDelayTimer(Sec),5", "StartDelayTimer(Sec),9");
    lines += second;
    ASSERT_TRUE(read(lines)) << info.ReadError().toStdString();
    EXPECT_EQ(info.ReadError(), QString());

    EXPECT_EQ(info.Version, "1");
    EXPECT_EQ(info.DeviceType, "調節計");
    EXPECT_EQ(info.DeviceName, "VC31");
    EXPECT_EQ(info.TypeMax(), 2);

    const auto t1 = info.ParamType(0);
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->TypeNo, 1);
    EXPECT_EQ(t1->TypeName(), "標準");
    EXPECT_EQ(t1->RW, "1");
    EXPECT_EQ(t1->StartDelayTimer, 5);
    EXPECT_EQ(t1->CommDeviceChangeTimer, 50);
    EXPECT_EQ(t1->TransTimingTimer, 20);
    EXPECT_EQ(t1->NoResponseJudgmentTimer, 300);
    EXPECT_EQ(t1->RefMax(), 6);
    EXPECT_EQ(t1->ref(0), "30101,3");
    EXPECT_EQ(t1->ref(1), "40101,2");
    EXPECT_EQ(t1->ref(2), "-,0");
    EXPECT_EQ(t1->ref(6), "");  // the spare
    EXPECT_EQ(t1->ScrMax(), 6);
    EXPECT_EQ(t1->Scr(0), "0,通信エラー,－");
    EXPECT_EQ(t1->Scr(5), "5,設定2,40102");

    const auto t2 = info.ParamType(1);
    ASSERT_TRUE(t2);
    EXPECT_EQ(t2->TypeName(), "Type2");  // no TypeName row
    EXPECT_EQ(t2->StartDelayTimer, 9);

    // The spare element past the last type is a type no row fills.
    const auto spare = info.ParamType(2);
    ASSERT_TRUE(spare);
    EXPECT_EQ(spare->TypeName(), "Type3");
    EXPECT_EQ(spare->RefMax(), 0);
    EXPECT_FALSE(info.ParamType(3));
    EXPECT_FALSE(info.ParamType(-1));
}

TEST_F(DefinitionRead, TypeMaxBuildsNumberedTypesAndIndexCheck)
{
    ASSERT_TRUE(read(head(5)));
    EXPECT_EQ(info.TypeMax(), 5);
    for (int i = 0; i <= 5; ++i) {
        ASSERT_TRUE(info.ParamType(i)) << i;
        EXPECT_EQ(info.ParamType(i)->TypeNo, i + 1);
    }
    EXPECT_EQ(info.ParamType(5)->TypeName(), "Type6");
    const struct { int index; bool ok; } checks[] = {{-1, false}, {0, true}, {5, true}, {6, false}};
    for (const auto &c : checks)
        EXPECT_EQ(info.CheckTypeIdx(c.index), c.ok) << c.index;

    clsDeviceInfo fresh;
    EXPECT_EQ(fresh.TypeMax(), 0);
    EXPECT_FALSE(fresh.ParamType(0));  // one element holding no type
}

TEST_F(DefinitionRead, StopsAtTypeNumberAboveTypeMax)
{
    QStringList lines = head(1) + typeRows(1, "一") + typeRows(2, "二");
    lines << "DeviceName,AFTER";
    ASSERT_TRUE(read(lines));
    EXPECT_EQ(info.TypeMax(), 1);
    EXPECT_EQ(info.ParamType(0)->TypeName(), "一");
    EXPECT_EQ(info.ParamType(1)->TypeName(), "Type2");  // the spare stays unfilled
    EXPECT_EQ(info.DeviceName, "MODEL");               // nothing after the stop is read
}

// A row that cannot be carried out ends the reading there, reports why, and
// keeps what came before it.
TEST_F(DefinitionRead, MalformedRowEndsReading)
{
    auto replaced = [](QStringList l, const QString &from, const QString &to) {
        l.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(from) + "$"), to);
        return l;
    };
    const QStringList good = head(2) + typeRows(1, "一") + typeRows(2, "二");
    const QStringList t2 = typeRows(2, "二");
    const struct Case
    {
        const char *what;
        QStringList lines;
        const char *error;       // part of ReadError
        int typeMax;             // what stayed
        int type1Refs;           // filled reference rows of type 1
        const char *type2Name;
    } cases[] = {
        {"timer no number", head(2) + typeRows(1, "一") + replaced(t2, "TransTimingTimer(mSec),20", "TransTimingTimer(mSec),2O"),
         "line 35: TransTimingTimer(mSec) 2O is no number", 2, 6, "二"},
        {"type row before TypeNo.", head(1) + QStringList{"ReferenceMax,6"} + typeRows(1, "一"),
         "before the first TypeNo.", 1, 0, "Type2"},
        {"TypeNo. 0", head(1) + typeRows(0, "零"), "TypeNo. 0 is no type number", 1, 0, "Type2"},
        {"TypeNo. negative", head(1) + typeRows(-2, "負"), "TypeNo. -2", 1, 0, "Type2"},
        {"TypeNo. no number", head(1) + typeRows(1).replaceInStrings("TypeNo.,1", "TypeNo.,x"), "TypeNo. x", 1, 0, "Type2"},
        {"Reference short", head(2) + typeRows(1, "一") + replaced(t2, "Reference,40101,2", "Reference,40101"),
         "Reference with fewer than three fields", 2, 6, "二"},
        {"ScreenInfo short", replaced(good, "ScreenInfo,3,出力,30103", "ScreenInfo,3,出力"),
         "ScreenInfo with fewer than four fields", 2, 6, "Type2"},
        {"no TypeMax", head(1).mid(0, 3) + typeRows(1, "一"), "TypeNo. before TypeMax", 0, -1, nullptr},
        {"TypeMax no number", replaced(good, "TypeMax,2", "TypeMax,abc"), "TypeMax abc is no number", 0, -1, nullptr},
        {"TypeMax negative", replaced(good, "TypeMax,2", "TypeMax,-1"), "TypeMax -1 is out of range", 0, -1, nullptr},
        {"TypeMax above 99", replaced(good, "TypeMax,2", "TypeMax,100"), "TypeMax 100 is out of range", 0, -1, nullptr},
        {"TypeMax huge", replaced(good, "TypeMax,2", "TypeMax,2000000000"), "out of range", 0, -1, nullptr},
        {"ReferenceMax above 6", replaced(good, "ReferenceMax,6", "ReferenceMax,7"), "ReferenceMax 7 is out of range", 2, 0, "Type2"},
        {"ReferenceMax huge", replaced(good, "ReferenceMax,6", "ReferenceMax,300000000"), "out of range", 2, 0, "Type2"},
        {"ScreenInfoMax negative", replaced(good, "ScreenInfoMax,6", "ScreenInfoMax,-1"), "ScreenInfoMax -1", 2, 6, "Type2"},
        {"ScreenInfoMax above 999", replaced(good, "ScreenInfoMax,6", "ScreenInfoMax,1000"), "ScreenInfoMax 1000", 2, 6, "Type2"},
        {"Reference count above 99", replaced(good, "Reference,40101,2", "Reference,40101,100"), "Reference count 100", 2, 1, "Type2"},
        {"Reference count negative", replaced(good, "Reference,40101,2", "Reference,40101,-1"), "Reference count -1", 2, 1, "Type2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(read(c.lines));
        EXPECT_TRUE(info.ReadError().contains(c.error)) << info.ReadError().toStdString();
        EXPECT_EQ(info.TypeMax(), c.typeMax);
        EXPECT_EQ(info.DeviceName, "MODEL");  // the rows before stay
        if (c.type1Refs < 0)
            continue;
        const auto t1 = info.ParamType(0);
        ASSERT_TRUE(t1);
        int filled = 0;
        for (int i = 0; i <= t1->RefMax(); ++i)
            filled += t1->ref(i).isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, c.type1Refs);
        if (c.typeMax >= 2) {
            EXPECT_EQ(info.ParamType(1)->TypeName(), QString::fromUtf8(c.type2Name));
        }
    }
}

TEST_F(DefinitionRead, ExtraRowsDroppedMissingRowsEmpty)
{
    QStringList lines = head(1);
    lines << ",,," << "TypeNo.,1" << "ReferenceMax,2" << "Reference,30101,3" << "Reference,40101,2"
          << "Reference,40201,4" << "Reference,1,8" << "ScreenInfoMax,4" << "ScreenInfo,0,a,－"
          << "ScreenInfo,1,b,30101";
    ASSERT_TRUE(read(lines));
    const auto t = info.ParamType(0);
    EXPECT_EQ(t->RefMax(), 2);
    EXPECT_EQ(t->ref(0), "30101,3");
    EXPECT_EQ(t->ref(1), "40101,2");
    EXPECT_EQ(t->ref(2), "40201,4");  // the spare takes the first extra row,
    EXPECT_EQ(t->ref(3), "");         // the next one is dropped
    EXPECT_EQ(t->ScrMax(), 4);
    EXPECT_EQ(t->Scr(1), "1,b,30101");
    EXPECT_EQ(t->Scr(2), "");
    EXPECT_EQ(t->Scr(3), "");
}

TEST_F(DefinitionRead, IgnoresShortLinesUnknownKeysAndKeysInOtherCase)
{
    QStringList lines = head(1) + typeRows(1, "一");
    lines.insert(4, "");
    lines.insert(4, "TypeMax");              // one field: ignored
    lines.insert(4, "typemax,7");            // keys compare exactly
    lines.insert(4, "Comment,anything,at,all");
    lines << "R/W(0/1),0" << ",," << "DEVICENAME,lower";
    ASSERT_TRUE(read(lines)) << info.ReadError().toStdString();
    EXPECT_EQ(info.TypeMax(), 1);
    EXPECT_EQ(info.DeviceName, "MODEL");
    EXPECT_EQ(info.ParamType(0)->ref(0), "30101,3");
}

TEST_F(DefinitionRead, BareLineFeedsReadLikeCrLf)
{
    const QStringList lines = head(1) + typeRows(1, "標準");
    QByteArray lf;
    for (const QString &l : lines)
        lf += Codepage::toAnsi(l) + "\n";
    lf.chop(1);  // and no line end after the last row
    writeBytes("lf.csv", lf);
    ASSERT_TRUE(info.readDeviceInfo(dataPath("lf.csv")));
    const auto t = info.ParamType(0);
    EXPECT_EQ(t->TypeName(), "標準");
    EXPECT_EQ(t->NoResponseJudgmentTimer, 300);
    EXPECT_EQ(t->GetRefNumCount(0), 3);
    EXPECT_EQ(t->Scr(5), "5,設定2,40102");
}

// Each read starts from an empty definition: nothing of the model read
// before survives a file that lacks rows, or a file that is not there.
TEST_F(DefinitionRead, NothingSurvivesFromThePreviousFile)
{
    ASSERT_TRUE(read(head(2, "FIRST") + typeRows(1, "一") + typeRows(2, "二")));
    ASSERT_EQ(info.TypeMax(), 2);

    EXPECT_TRUE(read({kFirst, "DeviceName,SECOND"}));
    EXPECT_EQ(info.DeviceName, "SECOND");
    EXPECT_EQ(info.DeviceType, "");
    EXPECT_EQ(info.TypeMax(), 0);
    EXPECT_FALSE(info.ParamType(0));

    ASSERT_TRUE(read(head(2, "FIRST") + typeRows(1, "一") + typeRows(2, "二")));
    EXPECT_FALSE(info.readDeviceInfo(dataPath("missing.csv")));
    EXPECT_TRUE(info.ReadError().contains("cannot open"));
    EXPECT_EQ(info.DeviceName, "");
    EXPECT_EQ(info.Version, "");
    EXPECT_EQ(info.TypeMax(), 0);

    makeFolder("folder.csv");
    EXPECT_FALSE(info.readDeviceInfo(dataPath("folder.csv")));
    EXPECT_FALSE(info.readDeviceInfo(QString()));
    writeBytes("empty.csv", QByteArray());
    EXPECT_TRUE(info.readDeviceInfo(dataPath("empty.csv")));
    EXPECT_EQ(info.TypeMax(), 0);
}

// Reading the same file again must give what is on disk now, whatever the
// change did to its size and time stamp, and a definition of its own.
TEST_F(DefinitionRead, ReadAgainSeesTheFileAsItIsNow)
{
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    const auto setTime = [&](const QDateTime &t) {
        QFile f(dataPath("def.csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    ASSERT_TRUE(read(head(1, "AAAA") + typeRows(1, "一")));
    setTime(past);
    ASSERT_TRUE(info.readDeviceInfo(dataPath("def.csv")));
    ASSERT_EQ(info.DeviceName, "AAAA");

    const struct Case
    {
        const char *what;
        const char *name;
        const char *typeName;
        int timeShift;  // seconds after `past`; 0 puts the old time back
    } cases[] = {
        {"same size, new time", "BBBB", "二", 60},
        {"same size, time put back", "CCCC", "三", 0},
        {"shorter", "D", "四", 0},
        {"longer", "EEEEEEEE", "五五五五", 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeLines("def.csv", head(1, c.name) + typeRows(1, QString::fromUtf8(c.typeName)));
        setTime(past.addSecs(c.timeShift));
        ASSERT_TRUE(info.readDeviceInfo(dataPath("def.csv"))) << info.ReadError().toStdString();
        EXPECT_EQ(info.DeviceName, c.name);
        ASSERT_TRUE(info.ParamType(0));
        EXPECT_EQ(info.ParamType(0)->TypeName(), QString::fromUtf8(c.typeName));
    }

    // A row broken on disk now fails the read, though the same path read
    // cleanly before; mended again, it reads cleanly.
    writeLines("def.csv", head(1, "EEEEEEEE") + QStringList{"TypeNo.,0"});
    setTime(past);
    EXPECT_FALSE(info.readDeviceInfo(dataPath("def.csv")));
    EXPECT_TRUE(info.ReadError().contains("TypeNo. 0")) << info.ReadError().toStdString();
    EXPECT_FALSE(info.readDeviceInfo(dataPath("def.csv")));
    EXPECT_TRUE(info.ReadError().contains("TypeNo. 0"));
    writeLines("def.csv", head(1, "FFFF") + typeRows(1, "六"));
    setTime(past);
    EXPECT_TRUE(info.readDeviceInfo(dataPath("def.csv")));
    EXPECT_EQ(info.ReadError(), QString());

    ASSERT_TRUE(QFile::remove(dataPath("def.csv")));
    EXPECT_FALSE(info.readDeviceInfo(dataPath("def.csv")));
    EXPECT_TRUE(info.ReadError().contains("cannot open"));
    EXPECT_EQ(info.DeviceName, "");
    EXPECT_EQ(info.TypeMax(), 0);
    EXPECT_FALSE(info.ParamType(0));
}

TEST_F(DefinitionRead, EveryReadHasTypesOfItsOwn)
{
    writeLines("a.csv", head(2, "A") + typeRows(1, "甲") + typeRows(2));
    writeLines("b.csv", head(1, "B") + typeRows(1, "乙"));
    clsDeviceInfo a1, a2, b;
    ASSERT_TRUE(a1.readDeviceInfo(dataPath("a.csv")));
    ASSERT_TRUE(b.readDeviceInfo(dataPath("b.csv")));
    ASSERT_TRUE(a2.readDeviceInfo(dataPath("a.csv")));
    EXPECT_EQ(a2.DeviceName, "A");
    EXPECT_EQ(a2.TypeMax(), 2);
    EXPECT_EQ(b.DeviceName, "B");
    EXPECT_EQ(b.TypeMax(), 1);
    EXPECT_EQ(b.ParamType(0)->TypeName(), "乙");
    for (int i = 0; i <= 1; ++i)
        EXPECT_NE(a1.ParamType(i), a2.ParamType(i)) << i;

    // A holder that changes its type changes no other read of the file.
    a1.ParamType(0)->setRef(0, "changed");
    a1.ParamType(0)->setTypeName("changed");
    a1.ParamType(0)->StartDelayTimer = 77;
    EXPECT_EQ(a2.ParamType(0)->ref(0), "30101,3");
    EXPECT_EQ(a2.ParamType(0)->TypeName(), "甲");
    clsDeviceInfo a3;
    ASSERT_TRUE(a3.readDeviceInfo(dataPath("a.csv")));
    EXPECT_EQ(a3.ParamType(0)->ref(0), "30101,3");
    EXPECT_EQ(a3.ParamType(0)->TypeName(), "甲");
    EXPECT_EQ(a3.ParamType(0)->StartDelayTimer, 5);

    // Two files with the same contents still give separate definitions.
    writeLines("c.csv", head(1, "B") + typeRows(1, "乙"));
    clsDeviceInfo c;
    ASSERT_TRUE(c.readDeviceInfo(dataPath("c.csv")));
    EXPECT_NE(c.ParamType(0), b.ParamType(0));
    b.ParamType(0)->RW = "x";
    EXPECT_EQ(c.ParamType(0)->RW, "1");
}

TEST(TypeRows, ReferenceFieldsAsNumbers)
{
    clsType t;
    ASSERT_TRUE(t.setRefMax(6));
    const char *rows[] = {"30101,6", "-,0", "-,5", "30101,x", "", "019999,08"};
    for (const char *r : rows)
        t.addRef(r);
    const struct { int index; qint32 num; qint32 count; } cases[] = {
        {0, 30101, 6}, {1, 0, 0}, {2, 0, 0}, {3, 30101, 0}, {4, 0, 0}, {5, 19999, 8}, {6, 0, 0}, {-1, 0, 0}, {7, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(t.GetRefNum(c.index), c.num) << c.index;
        EXPECT_EQ(t.GetRefNumCount(c.index), c.count) << c.index;
    }
}

TEST(TypeRows, ListsKeepTheirBounds)
{
    clsType t;
    EXPECT_EQ(t.RefMax(), 0);
    EXPECT_EQ(t.ScrMax(), 0);
    t.addRef("30101,1");  // fills the one element of a new type
    t.addRef("30102,1");  // beyond the list: dropped
    EXPECT_EQ(t.ref(0), "30101,1");
    EXPECT_EQ(t.RefMax(), 0);

    EXPECT_FALSE(t.setRefMax(-1));
    EXPECT_FALSE(t.setRefMax(clsType::kMaxRefRows + 1));
    EXPECT_FALSE(t.setScrMax(clsType::kMaxScrRows + 1));
    EXPECT_EQ(t.ref(0), "30101,1");  // a refused Let keeps the list
    EXPECT_TRUE(t.setRefMax(2));
    EXPECT_EQ(t.ref(0), "");
    t.setRef(1, "40101,2");
    t.setRef(9, "dropped");
    EXPECT_EQ(t.ref(1), "40101,2");

    EXPECT_EQ(t.TypeName(), "Type0");
    t.TypeNo = 4;
    EXPECT_EQ(t.TypeName(), "Type4");
    t.setTypeName("");
    EXPECT_EQ(t.TypeName(), "");  // a stored empty name is a name

    clsDeviceInfo info;
    EXPECT_FALSE(info.setTypeMax(-1));
    EXPECT_FALSE(info.setTypeMax(clsDeviceInfo::kMaxTypes + 1));
    EXPECT_TRUE(info.setTypeMax(clsDeviceInfo::kMaxTypes));
    EXPECT_EQ(info.TypeMax(), 99);
}

} // namespace
