#include "platform/TrimText.h"

#include <gtest/gtest.h>

namespace {

// The two rules side by side: the INI's blanks (space and tab) and Basic's
// Trim (spaces only; a tab is data).
TEST(TrimText, TrimsBlanksOrSpacesOnlyAtBothEnds)
{
    struct Case {
        const char *in, *blanks, *spaces;
    };
    const Case cases[] = {
        {"  a b  ", "a b", "a b"},
        {"\t a\t", "a", "\t a\t"},
        {" \t ", "", "\t"},
        {"", "", ""},
        {"a\r\n", "a\r\n", "a\r\n"}, // line breaks are never blanks
        {"\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80"}, // nor U+3000
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(TrimText::blanks(in), QString::fromUtf8(c.blanks));
        EXPECT_EQ(TrimText::blanks(QStringView(in)).toString(), QString::fromUtf8(c.blanks));
        EXPECT_EQ(TrimText::spaces(in), QString::fromUtf8(c.spaces));
        EXPECT_EQ(TrimText::blanks(QByteArray(c.in)), QByteArray(c.blanks));
        EXPECT_EQ(TrimText::spaces(QByteArray(c.in)), QByteArray(c.spaces));
    }
}

} // namespace
