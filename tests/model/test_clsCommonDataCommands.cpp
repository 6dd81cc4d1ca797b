// The command set of the settings object: every builder's frame byte for
// byte in each mode, every checker against good, short and out-of-range
// replies, and a whole send and read-back against the independent device
// simulator.
#include "SettingsFixture.h"

#include "Kv4dSim.h"
#include "support/RawTerminal.h"
#include "support/SendFrames.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// STX, the body, ETX, the block check worked out by hand (or given), CR LF.
QByteArray framed(const char *body, const char *check)
{
    return "\x02" + QByteArray(body) + "\x03" + QByteArray(check) + "\r\n";
}

// The same with the check computed here, for replies built in the tests:
// the 8-bit sum after STX through ETX, low nibble first.
QByteArray framed(const QByteArray &body)
{
    unsigned sum = 3;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    const char *hex = "0123456789ABCDEF";
    return "\x02" + body + "\x03" + hex[sum & 0xF] + hex[(sum >> 4) & 0xF] + "\r\n";
}

QStringList definition(const QString &name, const QList<QStringList> &types)
{
    QStringList rows{QStringLiteral("KV4D Device Information File Version,1"), QStringLiteral("DeviceType,Test"),
                     QStringLiteral("DeviceName,") + name, QStringLiteral("TypeMax,%1").arg(types.size())};
    for (qsizetype i = 0; i < types.size(); ++i) {
        rows << QStringLiteral(",,,") << QStringLiteral("TypeNo.,%1").arg(i + 1);
        rows << types.at(i);
    }
    return rows;
}

// A type: start-delay timer, the three millisecond timers, reference rows
// (padded to six) and one screen row per register plus one.
QStringList type(int delay, int change, int timing, int noResponse, const QList<QPair<int, int>> &refs)
{
    QStringList t{QStringLiteral("StartDelayTimer(Sec),%1").arg(delay),
                  QStringLiteral("CommDeviceChangeTimer(mSec),%1").arg(change),
                  QStringLiteral("TransTimingTimer(mSec),%1").arg(timing),
                  QStringLiteral("NoResponseJudgmentTimer(mSec),%1").arg(noResponse),
                  QStringLiteral("ReferenceMax,6")};
    for (const auto &r : refs)
        t << QStringLiteral("Reference,%1,%2").arg(r.first).arg(r.second);
    for (qsizetype i = refs.size(); i < 6; ++i)
        t << QStringLiteral("Reference,-,0");
    t << QStringLiteral("ScreenInfoMax,1") << QStringLiteral("ScreenInfo,0,x,-");
    return t;
}

// A small library whose instruments give the frames worked out by hand:
//   Data/01_Test: 01_A (refs 30101x4, 40101x2; timers 6 s, 30/10/200 ms),
//                 02_B (the same), 03_C (type 1: 30101x6, 30142x1; 6 s,
//                 50/20/300 ms; type 2: 30201x2; 3 s, 40/15/250 ms)
//   Data_c/01_Compat: 01_D (30101x4, 40101x2; 5 s, 30/10/200 ms)
//   Data_ref: PV 30101, SV 30102 and Alarm 30142 for 03_C; PV for 01_A.
class CommandTest : public ModelTest
{
protected:
    CommandTest()
    {
        const QStringList a = type(6, 30, 10, 200, {{30101, 4}, {40101, 2}});
        writeLines(QStringLiteral("Data/01_Test/01_A.csv"), definition(QStringLiteral("A"), {a}));
        writeLines(QStringLiteral("Data/01_Test/02_B.csv"), definition(QStringLiteral("B"), {a}));
        writeLines(QStringLiteral("Data/01_Test/03_C.csv"),
                   definition(QStringLiteral("C"), {type(6, 50, 20, 300, {{30101, 6}, {30142, 1}}),
                                                    type(3, 40, 15, 250, {{30201, 2}})}));
        writeLines(QStringLiteral("Data_c/01_Compat/01_D.csv"),
                   definition(QStringLiteral("D"), {type(5, 30, 10, 200, {{30101, 4}, {40101, 2}})}));
        writeLines(QStringLiteral("Data_ref/01_Test/03_C.csv"),
                   {QStringLiteral(u"計測,PV,30101"), QStringLiteral(u"計測,SV,30102"),
                    QStringLiteral(u"警報,Alarm,30142")});
        writeLines(QStringLiteral("Data_ref/01_Test/01_A.csv"), {QStringLiteral(u"計測,PV,30101")});
    }

    static std::unique_ptr<clsCommonData> fresh(qint32 mode)
    {
        auto d = std::make_unique<clsCommonData>();
        d->setDeviceMode(mode);
        d->ClearData();
        return d;
    }

    static void choose(clsDeviceData &slot, int folder, int device, int type)
    {
        slot.setFolderIndex(QString::number(folder));
        slot.setDeviceIndex(QString::number(device));
        slot.setTypeIndex(QString::number(type));
    }

    // Normal: one instrument (C, type 1) at 600, maximum timer 6 s, the
    // default addresses, a device of version 2.00.
    static std::unique_ptr<clsCommonData> normal()
    {
        auto d = fresh(kNormal);
        choose(*d->GetDeviceData(1), 0, 2, 0);
        d->calcMaxTimer();
        d->mKV4Version = QStringLiteral("200D");
        return d;
    }

    // Simple R/W: W registers under a Mitsubishi PLC, two instruments (C at
    // 600, A at an address too long for its field), occupation trigger
    // entered as hexadecimal 1F4, lists from 614 and 814, two entries in
    // use, the completion code on, a device of version 1.15.
    static std::unique_ptr<clsCommonData> simple()
    {
        auto d = fresh(kSimple);
        gTrigRegKind = 1;
        gDataRegKind = 1;
        d->setDeviceCount(QStringLiteral("2"));
        choose(*d->GetDeviceData(1), 0, 2, 0);
        choose(*d->GetDeviceData(2), 0, 0, 0);
        d->GetDeviceData(2)->mlDReg = 123456;
        d->calcMaxTimer();
        d->setOccuTriggerAdr(QStringLiteral("1F4"));
        d->setWStartAdr(QStringLiteral("266"));
        d->setRStartAdr(QStringLiteral("32E"));
        d->GetWData(1)->DevNo = 1;
        d->GetWData(1)->RefNo = QStringLiteral("30101");
        d->GetRData(200)->DevNo = 2;
        d->GetRData(200)->RefNo = QStringLiteral("abc");
        d->bCompCode = true;
        d->mKV4Version = QStringLiteral("115 ");
        return d;
    }

    // Compatible: Keyence, two instruments D placed one after the other.
    static std::unique_ptr<clsCommonData> compatible()
    {
        auto d = fresh(kCompatible);
        d->PLC = 2;
        d->setDeviceCount(QStringLiteral("2"));
        choose(*d->GetDeviceData(1), 0, 0, 0);
        choose(*d->GetDeviceData(2), 0, 0, 0);
        d->DregCalc();
        d->calcMaxTimer();
        d->mKV4Version = QStringLiteral("200D");
        return d;
    }
};

TEST_F(CommandTest, EveryBuilderOfANormalConfiguration)
{
    auto d = normal();
    struct Case {
        const char *name;
        QByteArray frame, expected;
    } cases[] = {
        {"connect", d->MakeCMDConnect(), framed("90,1,", "5F")},
        {"end", d->MakeCMDDisConnect(), framed("91,1,", "6F")},
        {"mode", d->MakeSetModeWrite(), framed("92,1,0,0,0,0,", "76")},
        {"mode read", d->MakeSetModeRead(), framed("92,0,", "6F")},
        {"common", d->MakeCMDCommonWrite(), framed("00,1,01,06,00100,00200,00400,00500,", "78")},
        {"common read", d->MakeCMDCommonRead(), framed("00,0,", "BE")},
        // Read data before write data, the reverse of 00.
        {"program controller", d->MakeCMDProCon(), framed("43,1,1,00200,00500,00400,", "FA")},
        {"program controller read", d->MakeCMDProConRead(), framed("43,0,", "2F")},
        {"completion code", d->MakeCMDCompCode(), framed("44,1,0,00800,0,00810,", "5F")},
        {"completion code read", d->MakeCMDCompCodeRead(), framed("44,0,", "3F")},
        {"unused write entry", d->MakeCMDSimple(0, 1), framed("41,1,0000,00,00000,", "58")},
        {"write entry read", d->MakeCMDSimpleRead(0, 1), framed("41,0,0000,", "CD")},
        {"read entry 200 read", d->MakeCMDSimpleRead(1, 200), framed("42,0,0199,", "0F")},
        {"instrument", d->MakeCMDDeviceWrite(1),
         framed("01,1,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,01,03,01,", "CF")},
        {"instrument read", d->MakeCMDDeviceRead(1), framed("01,0,", "CE")},
        {"instrument 31 read", d->MakeCMDDeviceRead(31), framed("31,0,", "FE")},
        {"instrument 0", d->MakeCMDDeviceWrite(0), QByteArray()},
        {"instrument 32", d->MakeCMDDeviceWrite(32), QByteArray()},
        {"instrument 32 read", d->MakeCMDDeviceRead(32), QByteArray()},
        {"entry 0", d->MakeCMDSimple(0, 0), QByteArray()},
        {"entry 201", d->MakeCMDSimple(1, 201), QByteArray()},
        {"entry 201 read", d->MakeCMDSimpleRead(0, 201), QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST_F(CommandTest, EveryBuilderOfASimpleConfiguration)
{
    auto d = simple();
    struct Case {
        const char *name;
        QByteArray frame, expected;
    } cases[] = {
        {"mode", d->MakeSetModeWrite(), framed("92,1,1,0,1,1,", "A6")},
        // Addresses go out in decimal whatever kind shows them.
        {"common", d->MakeCMDCommonWrite(), framed("40,1,02,06,00500,00614,00814,", "18")},
        {"common read", d->MakeCMDCommonRead(), framed("40,0,", "FE")},
        {"write entry 1", d->MakeCMDSimple(0, 1), framed("41,1,0000,01,30101,", "B8")},
        {"read entry 200, no reference number", d->MakeCMDSimple(1, 200), framed("42,1,0199,02,00000,", "B9")},
        {"unused write entry 200", d->MakeCMDSimple(0, 200), framed("41,1,0199,00,00000,", "89")},
        {"read entry 5 read", d->MakeCMDSimpleRead(1, 5), framed("42,0,0004,", "1E")},
        {"completion code", d->MakeCMDCompCode(), framed("44,1,1,00800,0,00810,", "6F")},
        // A 1.15 device gets no choice fields.
        {"instrument 1", d->MakeCMDDeviceWrite(1),
         framed("01,1,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,", "35")},
        // 123456 keeps its last five digits.
        {"instrument 2", d->MakeCMDDeviceWrite(2),
         framed("02,1,23456,30101,04,40101,02,00000,00,00000,00,00000,00,00000,00,030,010,200,", "95")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST_F(CommandTest, EveryBuilderOfACompatibleConfiguration)
{
    auto d = compatible();
    struct Case {
        const char *name;
        QByteArray frame, expected;
    } cases[] = {
        {"mode", d->MakeSetModeWrite(), framed("92,1,2,2,0,0,", "B6")},
        {"common", d->MakeCMDCommonWrite(), framed("50,1,02,05,00490,00200,00400,", "77")},
        {"common read", d->MakeCMDCommonRead(), framed("50,0,", "0F")},
        {"instrument 1", d->MakeCMDDeviceWrite(1),
         framed("01,1,00500,30101,04,40101,02,00000,00,00000,00,00000,00,00000,00,030,010,200,01,01,01,", "0F")},
        // Placed two registers after instrument 1's block 500..506.
        {"instrument 2", d->MakeCMDDeviceWrite(2),
         framed("02,1,00508,30101,04,40101,02,00000,00,00000,00,00000,00,00000,00,030,010,200,01,01,01,", "9F")},
        {"instrument 2 read", d->MakeCMDDeviceRead(2), framed("02,0,", "DE")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST_F(CommandTest, VersionGateOfTheChoiceFields)
{
    auto d = normal();
    struct Case {
        const char *version;
        float minimum;
        bool withChoice;
    } cases[] = {
        {"200D", 2.0f, true}, {"115 ", 2.0f, false}, {"", 2.0f, false},  {"115 ", 1.15f, true},
        {"114 ", 1.15f, false}, {"301A", 3.0f, true}, {"ABC", 0.0f, true}, {"199Z", 2.0f, false},
    };
    for (const Case &c : cases) {
        d->mKV4Version = QString::fromLatin1(c.version);
        gMinVersion = c.minimum;
        const QByteArray f = d->MakeCMDDeviceWrite(1);
        EXPECT_EQ(f.contains(",300,01,03,01,\x03"), c.withChoice) << c.version << " " << c.minimum;
        EXPECT_EQ(f.contains(",300,\x03"), !c.withChoice) << c.version << " " << c.minimum;
    }
}

TEST_F(CommandTest, AnUnknownModeBuildsNoCommonSetting)
{
    auto d = normal();
    d->setDeviceMode(3);
    EXPECT_TRUE(d->MakeCMDCommonWrite().isEmpty());
    EXPECT_TRUE(d->MakeCMDCommonRead().isEmpty());
}

TEST_F(CommandTest, ConnectReplies)
{
    struct Case {
        const char *name;
        QByteArray reply;
        bool ok;
        const char *version;
    } cases[] = {
        {"with version", framed("90,1,1,200D,", "45"), true, "200D"},
        {"without version", framed("90,1,1,", "25"), true, "115 "},
        {"status 2", framed("90,1,2,200D,"), false, "200D"},
        {"version with blanks", framed("90,1,1, 301A ,"), true, "301A"},
        // Only blanks are trimmed: a version field without its closing comma
        // keeps what follows it.
        {"version without the closing comma", "\x02" "90,1,1,200D\x03" "XX\r\n", true, "200D\x03XX\r\n"},
        {"status not a number", framed("90,1,x,200D,"), false, "200D"},
    };
    for (const Case &c : cases) {
        auto d = normal();
        d->mKV4Version = QStringLiteral("old");
        EXPECT_EQ(d->CheckConnectResp(c.reply), c.ok) << c.name;
        EXPECT_EQ(d->mKV4Version, QString::fromLatin1(c.version)) << c.name;
    }
    // Too short to carry a status: nothing stored, no error code.
    for (const QByteArray &shortReply : {QByteArray("\x02" "90,1\x03" "00\r\n"), QByteArray(), QByteArray("4")}) {
        auto d = normal();
        d->mKV4Version = QStringLiteral("old");
        EXPECT_FALSE(d->CheckConnectResp(shortReply));
        EXPECT_EQ(d->mKV4Version, "old");
        EXPECT_TRUE(d->sLastErrorCode.isEmpty());
    }
}

TEST_F(CommandTest, ModeReplies)
{
    struct Case {
        const char *name;
        QByteArray reply;
        bool ok;
        const char *error;
        qint32 mode, plc, trig, data;
    } cases[] = {
        {"good", framed("92,0,2,1,1,0,", "A6"), true, "", 2, 1, 1, 0},
        {"blanks around fields", framed("92,0, 1 ,0,0, 1 ,"), true, "", 1, 0, 0, 1},
        {"trigger kind 5", framed("92,0,0,0,5,1,"), true, "3", 0, 0, 0, 1},
        {"data kind -1", framed("92,0,0,2,1,-1,"), true, "3", 0, 2, 1, 0},
        {"short", framed("92,0,2,1,1,"), false, "4", 0, 0, 1, 1},
        {"just a 4", "4", false, "4", 0, 0, 1, 1},
        {"mode 3", framed("92,0,3,0,0,0,"), false, "3", 0, 0, 1, 1},
        {"mode -1", framed("92,0,-1,0,0,0,"), false, "3", 0, 0, 1, 1},
        {"maker 3", framed("92,0,1,3,0,0,"), false, "3", 0, 0, 1, 1},
        {"mode no number: kept", framed("92,0,x,1,0,0,"), true, "", 0, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = fresh(kNormal);
        gTrigRegKind = 1;
        gDataRegKind = 1;
        EXPECT_EQ(d->CheckSetModeResp(c.reply), c.ok);
        EXPECT_EQ(d->sLastErrorCode, c.error);
        EXPECT_EQ(d->DeviceMode(), c.mode);
        EXPECT_EQ(d->PLC, c.plc);
        EXPECT_EQ(gTrigRegKind, c.trig);
        EXPECT_EQ(gDataRegKind, c.data);
    }
    // The slots follow the new mode's library.
    auto d = fresh(kNormal);
    ASSERT_TRUE(d->CheckSetModeResp(framed("92,0,2,0,0,0,")));
    EXPECT_EQ(d->GetDeviceData(5)->mlDReg, 500);
    EXPECT_TRUE(d->GetDeviceData(5)->DataPath.endsWith(QStringLiteral("/Data_c/")));
}

TEST_F(CommandTest, RegisterKindFields)
{
    auto d = fresh(kNormal);
    struct Case {
        const char *field;
        qint32 kind;
        const char *error;
    } cases[] = {{"0", 0, ""}, {"1", 1, ""}, {"2", 0, "3"}, {"x", 0, ""}, {"-1", 0, "3"}, {" 1 ", 1, ""}};
    for (const Case &c : cases) {
        d->sLastErrorCode.clear();
        EXPECT_EQ(d->ToRegSelect(c.field), c.kind) << c.field;
        EXPECT_EQ(d->sLastErrorCode, c.error) << c.field;
    }
}

TEST_F(CommandTest, CommonSettingReplies)
{
    // a, b, c: trigger block, write data, read data (Normal); write-list and
    // read-list start (Simple); write-trigger table and write data
    // (Compatible). The object starts with count 1, timer 0, occupation 1
    // and 7, 8, 9.
    struct Case {
        const char *name;
        qint32 mode;
        QByteArray reply;
        const char *result, *error;
        qint32 count, timer, occu, a, b, c;
    } cases[] = {
        {"Normal", kNormal, framed("00,0,02,06,00100,00200,00400,00500,", "78"), "True", "", 2, 6, 100, 200, 400, 500},
        {"Normal with blanks", kNormal, framed("00,0, 2,99,  123,  234,  345,  456,"), "True", "", 2, 99, 123, 234,
         345, 456},
        {"Simple", kSimple, framed("40,0,03,04,00050,00614,00814,"), "True", "", 3, 4, 50, 614, 814, 9},
        {"Compatible", kCompatible, framed("50,0,31,07,00490,00300,00700,"), "True", "", 31, 7, 490, 300, 700, 9},
        // Short: what precedes the missing fields is stored, then "4".
        {"Normal short", kNormal, framed("00,0,02,06,00100,00200,00400,"), "False", "4", 2, 6, 100, 7, 8, 9},
        {"Simple short", kSimple, framed("40,0,02,06,00100,00614,"), "False", "4", 2, 6, 100, 7, 8, 9},
        {"just a 4", kNormal, "4", "False", "4", 1, 0, 1, 7, 8, 9},
        // The block check at the end is never taken for a setting.
        {"only a count", kNormal, framed("00,0,05,"), "False", "4", 5, 0, 1, 7, 8, 9},
        {"count 0", kNormal, framed("00,0,00,06,00100,00200,00400,00500,"), "False", "3", 1, 0, 1, 7, 8, 9},
        {"count 32", kSimple, framed("40,0,32,06,00100,00614,00814,"), "False", "3", 1, 0, 1, 7, 8, 9},
        {"count 100", kCompatible, framed("50,0,100,06,00490,00300,00700,"), "False", "3", 1, 0, 1, 7, 8, 9},
        {"fields no number", kNormal, framed("00,0,xx,06,00100,0O200,00400,00500,"), "True", "", 1, 6, 100, 7, 400,
         500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = fresh(c.mode);
        d->mOccuTriggerAdr = 1;
        d->mTriggerAdr = d->mWStartAdr = d->mlWriteTrigAdr = 7;
        d->mWDataAdr = d->mRStartAdr = d->mlWriteDataAdr = 8;
        d->mRDataAdr = 9;
        EXPECT_EQ(d->CheckCommonResp(c.reply), c.result);
        EXPECT_EQ(d->sLastErrorCode, c.error);
        EXPECT_EQ(d->DeviceCount(), QString::number(c.count));
        EXPECT_EQ(d->mDummyDeviceCount, c.count);
        EXPECT_EQ(d->MaxTimer(), c.timer);
        EXPECT_EQ(d->mOccuTriggerAdr, c.occu);
        const qint32 got[3][3] = {{d->mTriggerAdr, d->mWDataAdr, d->mRDataAdr},
                                  {d->mWStartAdr, d->mRStartAdr, d->mRDataAdr},
                                  {d->mlWriteTrigAdr, d->mlWriteDataAdr, d->mRDataAdr}};
        EXPECT_EQ(got[c.mode][0], c.a);
        EXPECT_EQ(got[c.mode][1], c.b);
        EXPECT_EQ(got[c.mode][2], c.c);
    }
}

TEST_F(CommandTest, ListEntryReplies)
{
    struct Case {
        const char *name;
        QByteArray reply;
        const char *result, *error;
        bool readList;
        qint32 entry, devNo;
        const char *devName, *param, *ref;
    } cases[] = {
        {"known reference", framed("41,0,0004,01,30142,"), "True", "", false, 5, 1, "03_C", "Alarm", "30142"},
        {"read list", framed("42,0,0199,01,30101,"), "True", "", true, 200, 1, "03_C", "PV", "30101"},
        {"zero-filled reference", framed("41,0,0000,01,030102,"), "True", "", false, 1, 1, "03_C", "SV", "30102"},
        {"unknown reference keeps the device", framed("41,0,0002,02,40625,"), "True", "", false, 3, 2, "", "", ""},
        {"unused entry", framed("42,0,0010,00,00000,"), "True", "", true, 11, 0, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = fresh(kSimple);
        d->RefDic().makeRefDictrionary();
        d->setDeviceCount(QStringLiteral("2"));
        choose(*d->GetDeviceData(1), 0, 2, 0);
        choose(*d->GetDeviceData(2), 0, 0, 0);
        clsRWData &e = c.readList ? *d->GetRData(c.entry) : *d->GetWData(c.entry);
        e.DevName = QStringLiteral("old");
        e.ParamName = QStringLiteral("old");
        e.RefNo = QStringLiteral("old");
        e.Mode = c.readList ? 0 : 1; // the checker sets it from the list
        EXPECT_EQ(d->CheckSimpleResp(c.reply), c.result);
        EXPECT_EQ(d->sLastErrorCode, c.error);
        EXPECT_EQ(e.DevNo, c.devNo);
        EXPECT_EQ(e.Mode, c.readList ? 1 : 0);
        EXPECT_EQ(e.DevName, c.devName);
        EXPECT_EQ(e.ParamName, c.param);
        EXPECT_EQ(e.RefNo, c.ref);
    }

    // Refused replies change no entry of either list.
    struct Bad {
        const char *name;
        QByteArray reply;
        const char *error;
    } bad[] = {
        {"short", framed("41,0,0004,01,"), "4"},
        {"just a 4", "4", "4"},
        {"entry 201", framed("41,0,0200,01,30101,"), "3"},
        {"entry 0 sent as -1", framed("42,0,-001,01,30101,"), "3"},
        {"entry no number", framed("41,0,00x4,01,30101,"), "3"},
        {"device 32", framed("41,0,0004,32,30101,"), "3"},
        {"device -1", framed("42,0,0004,-1,30101,"), "3"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        auto d = fresh(kSimple);
        d->GetWData(5)->DevNo = 9;
        d->GetRData(5)->DevNo = 9;
        const QStringList before = dumpSettings(*d);
        EXPECT_EQ(d->CheckSimpleResp(b.reply), "False");
        EXPECT_EQ(d->sLastErrorCode, b.error);
        d->sLastErrorCode.clear();
        EXPECT_TRUE(dumpSettings(*d) == before) << differences(before, dumpSettings(*d));
    }
}

TEST_F(CommandTest, ProgramControllerAndCompletionCodeReplies)
{
    auto d = fresh(kNormal);
    // The reply carries the write data in field 4, the read data in 5.
    EXPECT_EQ(d->CheckProConResp(framed("43,0,0,01000,00400,00500,")), "True");
    EXPECT_FALSE(d->bProConSet);
    EXPECT_EQ(d->mTriggerAdr, 1000);
    EXPECT_EQ(d->mWDataAdr, 400);
    EXPECT_EQ(d->mRDataAdr, 500);
    EXPECT_EQ(d->CheckProConResp(framed("43,0,4,3,4,5,")), "True");
    EXPECT_TRUE(d->bProConSet);
    EXPECT_EQ(d->CheckProConResp(framed("43,0,1,3,4,")), "False");
    EXPECT_EQ(d->sLastErrorCode, "4");
    EXPECT_EQ(d->mTriggerAdr, 3);

    d->sLastErrorCode.clear();
    EXPECT_EQ(d->CheckCompCodeResp(framed("44,0,1,00800,0,00810,", "5F")), "True");
    EXPECT_TRUE(d->bCompCode);
    EXPECT_EQ(d->mlCompCode, 800);
    EXPECT_FALSE(d->bReadTrigger);
    EXPECT_EQ(d->mlReadTrigger, 810);
    // Any number but 0 is on; a field that is no number is off.
    EXPECT_EQ(d->CheckCompCodeResp(framed("44,0,x,3,4,5,")), "True");
    EXPECT_FALSE(d->bCompCode);
    EXPECT_TRUE(d->bReadTrigger);
    EXPECT_EQ(d->mlReadTrigger, 5);
    EXPECT_EQ(d->CheckCompCodeResp("4"), "False");
    EXPECT_EQ(d->sLastErrorCode, "4");
    EXPECT_TRUE(d->sLastErrorCode == "4");
    // A later good reply does not clear the code.
    EXPECT_EQ(d->CheckCompCodeResp(framed("44,0,1,1,1,1,")), "True");
    EXPECT_EQ(d->sLastErrorCode, "4");
}

TEST_F(CommandTest, InstrumentReplies)
{
    const QByteArray good7 =
        framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,03,02,");
    {
        // The reply's own number picks the slot.
        auto d = fresh(kNormal);
        d->setDeviceCount(QStringLiteral("7"));
        ASSERT_TRUE(d->CheckDeviceResp(good7));
        const clsDeviceData &s = *d->GetDeviceData(7);
        EXPECT_EQ(s.mlDReg, 600);
        EXPECT_EQ(s.FolderIndex(), "0");
        EXPECT_EQ(s.DeviceIndex(), "2");
        EXPECT_EQ(s.TypeIndex(), "1");
        EXPECT_EQ(s.DeviceName, "03_C");
        const auto t = s.GetTypeList(1);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->CommDeviceChangeTimer, 55);
        EXPECT_EQ(t->TransTimingTimer, 25);
        EXPECT_EQ(t->NoResponseJudgmentTimer, 305);
        EXPECT_EQ(d->GetDeviceData(3)->mlDReg, 600);
        EXPECT_EQ(d->GetDeviceData(3)->DeviceIndex(), "0");
    }
    struct Bad {
        const char *name;
        QByteArray reply;
        const char *error;
    } bad[] = {
        // 20 fields: a reply without the choice fields, as to an old device.
        {"short", framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,03,"), "4"},
        {"just a 4", "4", "4"},
        {"instrument 0",
         framed("00,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,03,02,"), "3"},
        {"instrument 32",
         framed("32,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,03,02,"), "3"},
        {"category 2 of 1",
         framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,02,01,01,"), "3"},
        {"category 00",
         framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,00,01,01,"), "3"},
        {"model 4 of 3",
         framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,04,01,"), "3"},
        {"type 3 of 2",
         framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,03,03,"), "3"},
        {"type 2 of model A's 1",
         framed("07,0,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,055,025,305,01,01,02,"), "3"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        auto d = fresh(kNormal);
        d->GetDeviceData(7)->mlDReg = 1234;
        const QStringList before = dumpSettings(*d);
        EXPECT_FALSE(d->CheckDeviceResp(b.reply));
        EXPECT_EQ(d->sLastErrorCode, b.error);
        d->sLastErrorCode.clear();
        EXPECT_TRUE(dumpSettings(*d) == before) << differences(before, dumpSettings(*d));
    }
}

// ---- against the independent simulator ----------------------------------------

// The computer's end of the simulator's line, raw.
class Line
{
public:
    explicit Line(const QString &path) : m_fd(testsupport::openRawTerminal(path)) {}
    ~Line()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    // Sends a frame; its reply up to CR LF, or what came within a second.
    QByteArray exchange(const QByteArray &frame)
    {
        if (::write(m_fd, frame.constData(), size_t(frame.size())) != frame.size())
            return QByteArray();
        QElapsedTimer t;
        t.start();
        while (!m_buf.contains("\r\n") && t.elapsed() < 1000) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char b[4096];
                const ssize_t n = ::read(m_fd, b, sizeof b);
                if (n > 0)
                    m_buf.append(b, n);
            }
        }
        const qsizetype end = m_buf.indexOf("\r\n");
        QByteArray out = end < 0 ? m_buf : m_buf.left(end + 2);
        m_buf.remove(0, out.size());
        return out;
    }

private:
    int m_fd = -1;
    QByteArray m_buf;
};

// The status of a write's reply.
QByteArray status(const QByteArray &reply)
{
    const QList<QByteArray> f = reply.split(',');
    return f.size() > 2 ? f.at(2) : QByteArray();
}

class SimulatorTest : public SettingsTest
{
protected:
    // A full configuration whose list entries name references the
    // dictionary knows, so a read-back can name their parameters again.
    std::unique_ptr<clsCommonData> configuration(qint32 mode)
    {
        auto d = full(mode);
        d->mKV4Version = QStringLiteral("200D");
        if (mode != kSimple)
            return d;
        d->RefDic().makeRefDictrionary();
        for (qint32 i = 1; i <= 200; ++i) {
            for (clsRWData *e : {d->GetWData(i), d->GetRData(i)}) {
                if (i % 7 == 0) { // some entries stay unused
                    *e = clsRWData();
                    e->Mode = e == d->GetRData(i) ? 1 : 0;
                    continue;
                }
                const clsDeviceData &slot = *d->GetDeviceData(e->DevNo);
                const QStringList refs = d->RefDic().RefToCatParam.value(slot.DeviceName).keys();
                EXPECT_FALSE(refs.isEmpty()) << slot.DeviceName.toStdString();
                e->RefNo = refs.value(i % qMax(1, int(refs.size())));
                e->ParamName = d->RefDic().FindCatParam(slot.DeviceName, e->RefNo).section(u',', 1, 1);
                e->No = 0; // the line carries no entry number
            }
        }
        return d;
    }

    // The frames of a send, in the order the send screen sends them.
    static QList<QByteArray> sendFrames(clsCommonData &d) { return testsupport::sendFrames(d); }
};

TEST_F(SimulatorTest, TheDeviceTakesEveryFrameAndItsRepliesReadBackTheSameSettings)
{
    for (qint32 mode : {kNormal, kSimple, kCompatible}) {
        SCOPED_TRACE(mode);
        Kv4dSim sim;
        QString why;
        ASSERT_TRUE(sim.start(&why)) << why.toStdString();
        Line line(sim.slavePath());
        ASSERT_TRUE(line.isOpen());

        auto sent = configuration(mode);
        const QList<QByteArray> frames = sendFrames(*sent);
        for (const QByteArray &f : frames) {
            ASSERT_FALSE(f.isEmpty());
            const QByteArray reply = line.exchange(f);
            EXPECT_EQ(status(reply), "1") << f.toStdString() << " -> " << reply.toStdString();
            EXPECT_EQ(reply.mid(1, 2), f.mid(1, 2));
        }
        EXPECT_EQ(sim.frameCount(), frames.size());
        for (const Kv4dSim::Frame &f : sim.frames())
            EXPECT_TRUE(f.checkOk) << f.bytes.toStdString();

        // Read it all back into another object, as the read-back screen
        // does: the mode first, then the count, then what they call for.
        auto back = fresh(kNormal);
        back->RefDic().makeRefDictrionary();
        ASSERT_TRUE(back->CheckConnectResp(line.exchange(back->MakeCMDConnect())));
        ASSERT_TRUE(back->CheckSetModeResp(line.exchange(back->MakeSetModeRead())));
        ASSERT_EQ(back->CheckCommonResp(line.exchange(back->MakeCMDCommonRead())), "True");
        for (qint32 i = 1; i <= back->DeviceCount().toInt(); ++i)
            ASSERT_TRUE(back->CheckDeviceResp(line.exchange(back->MakeCMDDeviceRead(i)))) << i;
        if (back->DeviceMode() == kSimple) {
            for (qint32 list : {0, 1})
                for (qint32 i = 1; i <= back->lMaxRWRegista; ++i)
                    ASSERT_EQ(back->CheckSimpleResp(line.exchange(back->MakeCMDSimpleRead(list, i))), "True") << i;
            ASSERT_EQ(back->CheckProConResp(line.exchange(back->MakeCMDProConRead())), "True");
            ASSERT_EQ(back->CheckCompCodeResp(line.exchange(back->MakeCMDCompCodeRead())), "True");
        }
        EXPECT_TRUE(back->sLastErrorCode.isEmpty()) << back->sLastErrorCode.toStdString();

        // What the commands carry comes back as it was sent.
        EXPECT_EQ(back->DeviceMode(), sent->DeviceMode());
        EXPECT_EQ(back->PLC, sent->PLC);
        EXPECT_EQ(gTrigRegKind, mode == kSimple ? 1 : 0);
        EXPECT_EQ(back->DeviceCount(), sent->DeviceCount());
        EXPECT_EQ(back->MaxTimer(), sent->MaxTimer());
        EXPECT_EQ(back->mOccuTriggerAdr, sent->mOccuTriggerAdr);
        EXPECT_EQ(back->MakeCMDCommonWrite(), sent->MakeCMDCommonWrite());
        for (qint32 i = 1; i <= 31; ++i) {
            const clsDeviceData &a = *sent->GetDeviceData(i);
            const clsDeviceData &b = *back->GetDeviceData(i);
            EXPECT_EQ(b.mlDReg, a.mlDReg) << i;
            EXPECT_EQ(b.FolderIndex() + b.DeviceIndex() + b.TypeIndex(), a.FolderIndex() + a.DeviceIndex() + a.TypeIndex())
                << i;
            EXPECT_EQ(b.DeviceName, a.DeviceName) << i;
            EXPECT_EQ(back->MakeCMDDeviceWrite(i), sent->MakeCMDDeviceWrite(i)) << i;
        }
        if (mode == kSimple) {
            EXPECT_EQ(back->MakeCMDProCon(), sent->MakeCMDProCon());
            EXPECT_EQ(back->MakeCMDCompCode(), sent->MakeCMDCompCode());
            for (qint32 i = 1; i <= 200; ++i) {
                for (auto [a, b] : {std::pair{sent->GetWData(i), back->GetWData(i)},
                                    std::pair{sent->GetRData(i), back->GetRData(i)}}) {
                    EXPECT_EQ(b->Mode, a->Mode) << i;
                    EXPECT_EQ(b->DevNo, a->DevNo) << i;
                    EXPECT_EQ(b->DevName, a->DevNo ? a->DevName : QString()) << i;
                    EXPECT_EQ(b->ParamName, a->ParamName) << i;
                    EXPECT_EQ(b->RefNo, a->RefNo) << i;
                }
            }
        }
        ASSERT_EQ(status(line.exchange(back->MakeCMDDisConnect())), "1");
    }
}

} // namespace
