#include "platform/Codepage.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *utf8;
    QByteArray cp932;
};

TEST(Codepage, RoundTripsTheWindowsTable)
{
    const Case cases[] = {
        {"abc \\ ~", QByteArray("abc \\ ~")},          // 0x5C stays a backslash
        {"あいう", QByteArray::fromHex("82a082a282a4")},
        {"ソ表", QByteArray::fromHex("835c955c")},         // trail byte 0x5C
        {"①～－∥￢", QByteArray::fromHex("87408160817c816181ca")},
        {"ｱ", QByteArray::fromHex("b1")},
        {"", QByteArray()},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(Codepage::toAnsi(text), c.cp932) << c.utf8;
        EXPECT_EQ(Codepage::fromAnsi(c.cp932), text) << c.utf8;
    }
}

TEST(Codepage, NormalisesTheJisDashFamily)
{
    EXPECT_EQ(Codepage::toAnsi(QString::fromUtf8("〜−‖¬")), QByteArray::fromHex("8160817c816181ca"));
}

TEST(Codepage, UnmappableAndBrokenInputBecomeQuestionMarks)
{
    EXPECT_EQ(Codepage::toAnsi(QString::fromUtf8("a😀b€c")), QByteArray("a?b?c"));
    // 0x80 is no character; a lead byte at the very end is cut off.
    EXPECT_EQ(Codepage::fromAnsi(QByteArray::fromHex("41804282")), QString("A?B?"));
}

} // namespace
