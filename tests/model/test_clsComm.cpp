#include "model/clsComm.h"
#include "model/mdlComm.h"

#include <gtest/gtest.h>

namespace {

const QByteArray STX("\x02");
const QByteArray ETX("\x03");
const QByteArray CRLF("\r\n");

std::string show(const QByteArray &b)
{
    return clsComm().ToLogStr(b).toStdString();
}

TEST(clsComm, ControlCharactersAreSingleBytes)
{
    const clsComm c;
    struct { const QByteArray &field; char code; } cases[] = {
        {c.vbAck, 6}, {c.vbNak, 21}, {c.vbEnq, 5}, {c.vbStx, 2}, {c.vbEtx, 3}, {c.vbNul, 0},
    };
    for (const auto &k : cases) {
        ASSERT_EQ(k.field.size(), 1);
        EXPECT_EQ(k.field.at(0), k.code);
    }
}

TEST(clsComm, ConnectFrameIsByteExact)
{
    const QByteArray want("\x02\x39\x30\x2C\x31\x2C\x03\x35\x46\x0D\x0A", 11);
    EXPECT_EQ(clsComm().AddBccStr(STX + "90,1," + ETX), want);
}

// Whole frames, not only the digits: the check is a plain sum and cannot
// see fields that trade places.
TEST(clsComm, BlockCheckTable)
{
    struct { QByteArray body; const char *digits; } cases[] = {
        {"90,1,", "5F"},
        {"91,1,", "6F"},
        {"92,0,", "6F"},
        {"41,0,0000,", "CD"},  // sum 0x1DC: only the low byte counts
        {"92,1,0,0,0,0,", "76"},
        {"00,1,01,06,00100,00200,00400,00500,", "78"},
        {"44,1,1,00800,0,00810,", "6F"},
        {"01,1,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,01,03,01,", "CF"},
        {"01,1,00600,30101,06,30142,01,00000,00,00000,00,00000,00,00000,00,050,020,300,", "35"},
        {"90,1,1,200D,", "45"},
        {"91,1,1,", "35"},
        {"02,1,3,", "D4"},
        {"01,0,    3,    4, 5,    6, 7,8,9,10,11,12,13,14,15,16,17,18,1,2,3,", "D8"},
    };
    const clsComm c;
    for (const auto &k : cases) {
        const QByteArray frame = STX + k.body + ETX;
        EXPECT_EQ(c.AddBccStr(frame), frame + k.digits + CRLF) << k.body.toStdString();
    }
}

TEST(clsComm, BlockCheckStartsAtTheSecondByteWhateverItIs)
{
    const clsComm c;
    struct { QByteArray text; QByteArray want; } cases[] = {
        {"", "00\r\n"},
        {STX + ETX, STX + ETX + "30\r\n"},
        {"X", "X00\r\n"},
        // The first byte is skipped even when it is not STX.
        {"A" + ETX, "A" + ETX + "30\r\n"},
        {"AB", "AB24\r\n"},  // 0x42
        // Bytes above 0x7F are summed unsigned.
        {QByteArray("\x02\xFF\x03", 3), QByteArray("\x02\xFF\x03", 3) + "20\r\n"},  // 0x102
    };
    for (const auto &k : cases)
        EXPECT_EQ(c.AddBccStr(k.text), k.want) << show(k.text);
}

TEST(clsComm, PadNumTable)
{
    struct { qint32 value; qint32 pad; const char *want; } cases[] = {
        {7, 2, "07"},
        {200, 5, "00200"},
        {0, 3, "000"},
        {123456, 5, "23456"},
        {-1, 5, "000-1"},
        {7, 6, "00007"},  // at most four zeros are ever added
        {31, 2, "31"},
        {100, 2, "00"},
        {7, 0, ""},
        {7, -3, ""},
        {-2147483647 - 1, 4, "3648"},
    };
    const clsComm c;
    for (const auto &k : cases)
        EXPECT_EQ(c.PadNum(k.value, k.pad), QByteArray(k.want)) << k.value << "," << k.pad;
}

TEST(clsComm, CheckBCCTable)
{
    const clsComm c;
    const QByteArray good = c.AddBccStr(STX + "90,1,1,200D," + ETX);
    const QByteArray end = c.AddBccStr(STX + "91,1,1," + ETX);
    QByteArray lower = good;
    lower[lower.size() - 4] = 'a';
    lower[lower.size() - 3] = 'b';
    QByteArray lowerFive = c.AddBccStr(STX + "90,1," + ETX);  // "5F"
    lowerFive[lowerFive.size() - 3] = 'f';
    QByteArray swapped = good;
    std::swap(swapped[swapped.size() - 4], swapped[swapped.size() - 3]);

    struct { const char *name; QByteArray msg; bool want; } cases[] = {
        {"correct reply", good, true},
        {"correct end reply", end, true},
        {"second frame behind the first", good + end, false},
        {"lower-case digits", lowerFive, false},
        {"wrong digits", lower, false},
        {"digits in the wrong order", swapped, false},
        {"no CR LF", good.left(good.size() - 2), false},
        {"only CR", good.left(good.size() - 1), false},
        {"stray byte before STX", "X" + good, false},
        {"blank after CR LF", good + " ", false},
        {"empty", "", false},
        {"no ETX, exactly 00 CR LF", "00\r\n", true},
        {"no ETX, other text", "90,1,1,\r\n", false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(c.CheckBCC(k.msg), k.want) << k.name;
}

TEST(clsComm, ToLogStrTable)
{
    const clsComm c;
    struct { QByteArray in; const char *want; } cases[] = {
        {c.AddBccStr(STX + "90,1," + ETX), "[STX]90,1,[ETX]5F[CR][LF]"},
        {"plain text, 123", "plain text, 123"},
        {QByteArray("a\0b", 3), "a[NUL]b"},
        {QByteArray("\x06\x15\x05\x02\x03\x00\r\n", 8), "[ACK][NAK][ENQ][STX][ETX][NUL][CR][LF]"},
        {"\r\r\n\n", "[CR][CR][LF][LF]"},
        {"", ""},
        {QByteArray("\x81\x40\x7F", 3), "\x81\x40\x7F"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(c.ToLogStr(k.in), QByteArray(k.want));
}

TEST(clsComm, CleansASplitReply)
{
    const clsComm c;
    const QByteArray reply = c.AddBccStr(STX + "00,0, 2,99,  123,  234,  345,  456," + ETX);
    QList<QByteArray> e = reply.split(',');
    ASSERT_EQ(e.size(), 9);
    EXPECT_EQ(e[0], STX + "00");
    EXPECT_EQ(e[8], ETX + reply.right(4));
    c.CleanRespArray(e);
    const QList<QByteArray> want = {"00", "0", "2", "99", "123", "234", "345", "456", reply.mid(reply.size() - 4, 2)};
    EXPECT_EQ(e, want);
}

TEST(clsComm, CleaningTable)
{
    const clsComm c;
    struct { QByteArray in; QByteArray want; } cases[] = {
        {"   ", ""},
        {"", ""},
        {"\x03" "5F\r\n", "5F"},
        {" \x02 07 ", "07"},
        {"\x05 1\x05", "1"},
        {"\t1 ", "\t1"},  // blanks only: a TAB stays
        {"1 2", "1 2"},
        {QByteArray("\x00" "1", 2), QByteArray("\x00" "1", 2)},  // NUL is not removed
        {"\r 4 \n", "4"},
        // Spaces freed by a later kind are trimmed too; inner ones stay.
        {" \x02 \x03 7 \r\n ", "7"},
        {"\x02 1 \x03 2 ", "1  2"},
        {"\n\x05\x02 \x03", ""},
    };
    for (const auto &k : cases) {
        QList<QByteArray> e{k.in};
        c.CleanRespArray(e);
        EXPECT_EQ(e.at(0), k.want) << show(k.in);
    }
}

TEST(clsComm, ProgramWideInstanceIsOneObject)
{
    EXPECT_EQ(&gComm(), &gComm());
    EXPECT_EQ(gComm().AddBccStr(STX + "91,1," + ETX), STX + "91,1," + ETX + "6F\r\n");
}

} // namespace
