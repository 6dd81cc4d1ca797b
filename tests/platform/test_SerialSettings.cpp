#include "platform/serial/SerialSettings.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using P = SerialSettings::Parity;
using S = SerialSettings::StopBits;

TEST(SerialSettings, ReadsGoodTexts)
{
    struct { const char *text; qint32 baud; P parity; int bits; S stop; const char *back; } cases[] = {
        {"19200,E,7,1", 19200, P::Even, 7, S::One, "19200,E,7,1"},
        {"9600,n,8,1", 9600, P::None, 8, S::One, "9600,N,8,1"},
        {" 38400 , O , 8 , 2 ", 38400, P::Odd, 8, S::Two, "38400,O,8,2"},
        {"1200,M,5,1.5", 1200, P::Mark, 5, S::OneAndHalf, "1200,M,5,1.5"},
        {"115200,s,6,1", 115200, P::Space, 6, S::One, "115200,S,6,1"},
    };
    for (const auto &c : cases) {
        const auto s = SerialSettings::parse(c.text);
        ASSERT_TRUE(s.has_value()) << c.text;
        EXPECT_EQ(s->baudRate, c.baud) << c.text;
        EXPECT_EQ(s->parity, c.parity) << c.text;
        EXPECT_EQ(s->dataBits, c.bits) << c.text;
        EXPECT_EQ(s->stopBits, c.stop) << c.text;
        EXPECT_EQ(s->toString(), QString::fromLatin1(c.back)) << c.text;
    }
}

TEST(SerialSettings, RefusesBadTextsWithAReason)
{
    for (const char *text : {"", "19200", "19200,E,7", "19200,E,7,1,0", "abc,E,7,1", "0,E,7,1", "-9600,E,7,1",
                             "19200,X,7,1", "19200,EE,7,1", "19200,E,4,1", "19200,E,9,1", "19200,E,7,3",
                             "19200.5,E,7,1", "19200,E,7,", "19200,E,seven,1", "19200,,7,1"}) {
        QString why;
        EXPECT_FALSE(SerialSettings::parse(QString::fromLatin1(text), &why).has_value()) << text;
        EXPECT_TRUE(why.contains(QString::fromLatin1(text))) << text << " / " << why.toStdString();
    }
}

TEST(SerialSettings, StopBitsUseAPointWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    const auto point = SerialSettings::parse("1200,N,8,1.5");
    const QString back = point ? point->toString() : QString();
    QLocale::setDefault(saved);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->stopBits, S::OneAndHalf);
    EXPECT_EQ(back, "1200,N,8,1.5");
}

} // namespace
