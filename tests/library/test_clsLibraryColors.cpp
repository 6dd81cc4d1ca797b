// Colour texts to colour values and back: names, numbers, RGB triples,
// system colours and their current values.
#include "library/ColorNames.h"
#include "library/SystemColorSource.h"
#include "library/clsLibrary.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 rgb(quint32 r, quint32 g, quint32 b) { return r + 256 * g + 65536 * b; }

// A desktop whose system colour i is 0x010101 * (i + 1).
class FakeDesktop : public SystemColorSource
{
public:
    bool systemColor(int index, quint32 &value) const override
    {
        if (index == 24)
            return false;  // "cannot tell": the fixed default applies
        value = 0x010101u * quint32(index + 1) | 0xAB000000u;  // stray high bits are dropped
        return true;
    }
};

class ColorTest : public ::testing::Test
{
protected:
    ~ColorTest() override { gLib().setSystemColorSource(nullptr); }
};

TEST_F(ColorTest, TextsToColours)
{
    struct Case {
        const char *text;
        quint32 deflt, expected;
    };
    const Case cases[] = {
        {"vbOrange", 0, 33023},
        {" vbRed ", 0, 255},
        {"VBRED", 7, 0},               // not "vb", no number
        {"vbFoo", 7, 7},               // a vb name not in the table
        {"vbred", 7, 7},               // names compare exactly
        {"16711680", 0, 16711680},
        {"&HFF0000", 0, 16711680},
        {"&hff0000", 0, 16711680},
        {"&H80000005", 7, 0x80000005}, // a number stays as it is, system colour or not
        {"-1", 7, 0xFFFFFFFF},
        {"2147483648", 7, 7},          // outside 32 bits
        {"1.5", 7, 2},                 // rounded as every whole number read from a text
        {"&hZZ", 7, 7},                // "&h" that is no number
        {"&HZZ", 7, 0},                // upper-case "&H" that is no number is just text
        {"True", 7, 0},                // flags are no colours
        {"RGB.1.2.3", 7, 197121},
        {"RGB.255.128.0", 7, 33023},
        {"RGB.1", 7, 7},               // missing parts
        {"RGB.1.2", 7, 7},
        {"RGB.x.2.3", 7, rgb(0, 2, 3)}, // an unreadable part is 0
        {"RGB.1.2.3.4", 7, 197121},    // extra parts are ignored
        {"RGB.300.0.0", 7, 300},       // parts are not cut to a byte
        {"RGB.0.0.32767", 7, 32767u * 65536u},
        {"RGB.0.32767.32767", 7, 7},   // the sum leaves the 32-bit range
        {"rgb.1.2.3", 7, 0},
        {"", 7, 0},
        {"orange", 7, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gLib().StrToColor(c.text, c.deflt), c.expected) << c.text;
    EXPECT_EQ(gLib().StrToColor("vbGray"), rgb(128, 128, 128));
}

TEST_F(ColorTest, EveryNameRoundTrips)
{
    const struct {
        const char *name;
        quint32 value;
        const char *back;  // ColorToStr of the value
    } cases[] = {
        {"vbBlack", 0, "vbBlack"},
        {"vbGray", rgb(128, 128, 128), "vbGray"},
        {"vbRed", 255, "vbRed"},
        {"vbLightRed", rgb(255, 128, 128), "vbLightRed"},
        {"vbPink", rgb(255, 128, 128), "vbLightRed"},  // the first name with the value
        {"vbOrange", rgb(255, 128, 0), "vbOrange"},
        {"vbGreen", 65280, "vbGreen"},
        {"vbLightGreen", rgb(128, 255, 128), "vbLightGreen"},
        {"vbYellow", 65535, "vbYellow"},
        {"vbLightYellow", rgb(255, 255, 128), "vbLightYellow"},
        {"vbBlue", rgb(0, 0, 255), "vbBlue"},
        {"vbLightBlue", rgb(128, 128, 255), "vbLightBlue"},
        {"vbMagenta", rgb(255, 0, 255), "vbMagenta"},
        {"vbLightMagenta", rgb(255, 128, 255), "vbLightMagenta"},
        {"vbCyan", rgb(0, 255, 255), "vbCyan"},
        {"vbLightCyan", rgb(128, 255, 255), "vbLightCyan"},
        {"vbWhite", rgb(255, 255, 255), "vbWhite"},
        {"vbScrollBars", 0x80000000, "&h80000000"},
        {"vbDesktop", 0x80000001, "&h80000001"},
        {"vbActiveTitleBar", 0x80000002, "&h80000002"},
        {"vbInactiveTitleBar", 0x80000003, "&h80000003"},
        {"vbMenuBar", 0x80000004, "&h80000004"},
        {"vbWindowBackground", 0x80000005, "&h80000005"},
        {"vbWindowFrame", 0x80000006, "&h80000006"},
        {"vbMenuText", 0x80000007, "&h80000007"},
        {"vbWindowText", 0x80000008, "&h80000008"},
        {"vbTitleBarText", 0x80000009, "&h80000009"},
        {"vbActiveBorder", 0x8000000A, "&h8000000A"},
        {"vbInactiveBorder", 0x8000000B, "&h8000000B"},
        {"vbApplicationWorkspace", 0x8000000C, "&h8000000C"},
        {"vbHighlight", 0x8000000D, "&h8000000D"},
        {"vbHighlightText", 0x8000000E, "&h8000000E"},
        {"vbButtonFace", 0x8000000F, "&h8000000F"},
        {"vb3DFace", 0x8000000F, "&h8000000F"},
        {"vbButtonShadow", 0x80000010, "&h80000010"},
        {"vb3DShadow", 0x80000010, "&h80000010"},
        {"vbGrayText", 0x80000011, "&h80000011"},
        {"vbButtonText", 0x80000012, "&h80000012"},
        {"vbInactiveCaptionText", 0x80000013, "&h80000013"},
        {"vb3DHighlight", 0x80000014, "&h80000014"},
        {"vb3DDKShadow", 0x80000015, "&h80000015"},
        {"vb3DLight", 0x80000016, "&h80000016"},
        {"vbInfoText", 0x80000017, "&h80000017"},
        {"vbInfoBackground", 0x80000018, "&h80000018"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(gLib().selectVbColor(c.name, 7), c.value) << c.name;
        EXPECT_EQ(gLib().ColorToStr(c.value), QString(c.back)) << c.name;
        // ...and the text ColorToStr gives reads back as the same value (a
        // system colour written as a number stays a system colour).
        EXPECT_EQ(gLib().StrToColor(gLib().ColorToStr(c.value)), c.value) << c.name;
    }
    EXPECT_EQ(gLib().selectVbColor("vbNothing", 7), 7u);
    EXPECT_EQ(gLib().ColorToStr(0x123456), QString("&h123456"));
    EXPECT_EQ(gLib().ColorToStr(0x00000A), QString("&hA"));
    EXPECT_EQ(gLib().ColorToStr(0xFFFFFFFF), QString("&hFFFFFFFF"));
}

TEST_F(ColorTest, SystemColoursTakeTheDesktopsCurrentValue)
{
    struct Case {
        quint32 colour, fixed, desktop;
    };
    const Case cases[] = {
        {0x8000000F, rgb(212, 208, 200), 0x101010},  // button face
        {0x80000005, rgb(255, 255, 255), 0x060606},  // window background
        {0x80000018, rgb(255, 255, 225), rgb(255, 255, 225)},  // the desktop cannot tell
        {0x80000019, 0, 0},                          // no such system colour
        {0x81000000, 0, 0},                          // neither plain nor system
        {0x01000005, 0, 0},
        {0x00123456, 0x123456, 0x123456},            // plain colours stay
    };
    for (const Case &c : cases)
        EXPECT_EQ(gLib().toCOLOEREF(c.colour), c.fixed) << std::hex << c.colour;
    FakeDesktop desktop;
    gLib().setSystemColorSource(&desktop);
    for (const Case &c : cases)
        EXPECT_EQ(gLib().toCOLOEREF(c.colour), c.desktop) << std::hex << c.colour;
    EXPECT_EQ(gLib().StrToColor("vbButtonFace"), 0x101010u);
    EXPECT_EQ(gLib().StrToColor("vbFoo", 0x80000005), 0x060606u) << "an unknown name's default is translated too";
}

} // namespace
