#include "model/mdlRegister.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    qint32 kind;
    const char *text;
    qint32 def;
    qint32 parsed;       // parseAddress
    const char *normal;  // normalizeAddress
};

TEST(RegisterAddress, ParsesAndNormalizesInBothKinds)
{
    const ParseCase cases[] = {
        // hexadecimal (kind 1)
        {1, "C8", 0, 200, "C8"},
        {1, "c8", 0, 200, "C8"},
        {1, " c8 ", 0, 200, "C8"},
        {1, "10", 0, 16, "10"},
        {1, "7D00", 0, 32000, "7D00"},
        {1, "7D01", 0, 32001, "7D00"},
        {1, "FFFFFFFF", 5, -1, "0"},        // eight digits are a 32-bit pattern
        {1, "100000000", 5, 5, "5"},        // beyond 32 bits
        {1, "0x10", 5, 5, "5"},
        {1, "&H10", 5, 5, "5"},
        {1, "W10", 5, 5, "5"},
        {1, "-1", 5, 5, "5"},
        {1, "G", 7, 7, "7"},
        {1, "", 123, 123, "7B"},
        // decimal (kind 0, and every kind but 1)
        {0, "200", 0, 200, "200"},
        {0, " 200 ", 0, 200, "200"},
        {0, "10", 0, 10, "10"},
        {2, "10", 0, 10, "10"},
        {-1, "10", 0, 10, "10"},
        {0, "-3", 9, -3, "0"},
        {0, "32001", 0, 32001, "32000"},
        {0, "2.5", 0, 2, "2"},             // halves to the even neighbour
        {0, "3.5", 0, 4, "4"},
        {0, "abc", 5, 5, "5"},
        {0, "C8", 5, 5, "5"},
        {0, "", 123, 123, "123"},
        {0, "2147483648", 5, 5, "5"},
        {0, "40000", 5, 40000, "32000"},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " text '" << c.text << "'");
        EXPECT_EQ(parseAddress(c.kind, c.text, c.def), c.parsed);
        EXPECT_EQ(normalizeAddress(c.kind, c.text, c.def), QString(c.normal));
    }
}

TEST(RegisterAddress, FormatsInBothKinds)
{
    const struct { qint32 kind; qint32 value; const char *text; } cases[] = {
        {1, 200, "C8"},   {0, 200, "200"},     {1, 32000, "7D00"}, {0, 32000, "32000"},
        {1, 0, "0"},      {1, 40000, "9C40"},  {0, 40000, "40000"}, {1, -1, "FFFFFFFF"},
        {0, -1, "-1"},    {2, 255, "255"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatAddress(c.kind, c.value), QString(c.text)) << c.kind << " " << c.value;
}

TEST(RegisterAddress, LabelFollowsKindOnlyWithMitsubishi)
{
    // PLC 0 Mitsubishi, 1 Omron, 2 Keyence.
    const struct { qint32 plc; qint32 kind; const char *label; const char *text; const char *bit; } cases[] = {
        {0, 0, "D", "D600", "D601.3"},
        {0, 1, "W", "W258", "W259.3"},
        {0, 5, "", "600", "601.3"},
        {1, 0, "D", "D600", "D601.3"},
        {1, 1, "D", "D258", "D259.3"},   // Omron: hexadecimal numbers, still "D"
        {2, 1, "D", "D258", "D259.3"},
        {3, 1, "D", "D258", "D259.3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "PLC " << c.plc << " kind " << c.kind);
        EXPECT_EQ(getRegLabel(c.plc, c.kind), QString(c.label));
        EXPECT_EQ(getRegText(c.plc, c.kind, 600), QString(c.text));
        EXPECT_EQ(getRegBitText(c.plc, c.kind, 601, 3), QString(c.bit));
    }
}

} // namespace
