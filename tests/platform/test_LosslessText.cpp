#include "platform/LosslessText.h"
#include "platform/PrivateProfile.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

// Every text comes back whole through a real cp932 INI file; what cp932
// holds is stored as it stands.
TEST(LosslessText, EveryCharacterSurvivesTheCp932File)
{
    struct Case {
        const char *text;
        const char *stored; // nullptr: stored as the text itself
    };
    const Case cases[] = {
        {"/home/user/plant 1.k4N", nullptr},
        {"/home/user/設定/機器台数.k4N", nullptr},
        {"100% ready?", nullptr},
        {" ", nullptr}, // the empty hand-over
        {"", nullptr},
        {"/home/user/Café.k4N", "*utf8*/home/user/Caf%C3%A9.k4N"},
        {"/home/user/a\u301Cb.k4N", "*utf8*/home/user/a%E3%80%9Cb.k4N"}, // not turned into U+FF5E
        {"/tmp/100%é", "*utf8*/tmp/100%25%C3%A9"},
        {"/tmp/\U0001F600.k4N", "*utf8*/tmp/%F0%9F%98%80.k4N"},
        {" /tmp/a.k4N ", "*utf8*%20/tmp/a.k4N%20"},
        {"*utf8*plain", "*utf8**utf8*plain"},
    };
    TempHome home;
    const QString ini = home.file("Tarnix.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = u8(c.text);
        const QString stored = LosslessText::encode(text);
        EXPECT_EQ(stored, c.stored ? u8(c.stored) : text);
        ASSERT_TRUE(PrivateProfile::writeString(ini, "DATA", "LastSettingData", stored));
        const QString back = LosslessText::decode(PrivateProfile::readString(ini, "DATA", "LastSettingData").value());
        EXPECT_EQ(back, text.trimmed().isEmpty() ? QString() : text);
    }
}

// Values stored before, by this program or by hand, read as they are:
// only a form that decoding could have produced counts as marked.
TEST(LosslessText, PlainValuesReadUnchanged)
{
    for (const char *old : {"/home/user/Caf?.k4N", "C:\\Data\\plant.k4N", "*utf8*abc", "*utf8*%41", "*utf8*%c3%a9",
                            "*utf8*%C3", "*utf8*%ZZ", "*utf8*%", "*utf8*%C3%A9%", "*utf8*\xE2\x80\x94"}) {
        SCOPED_TRACE(old);
        EXPECT_EQ(LosslessText::decode(u8(old)), u8(old));
    }
}

TEST(LosslessText, TellsWhatCp932Holds)
{
    EXPECT_TRUE(LosslessText::fitsCp932(u8("機器 abc ～")));
    EXPECT_FALSE(LosslessText::fitsCp932(u8("〜")));
    EXPECT_FALSE(LosslessText::fitsCp932(u8("é")));
}

} // namespace
