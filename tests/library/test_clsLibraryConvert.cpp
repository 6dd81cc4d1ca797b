// Tolerant conversions, byte helpers, text helpers and formats of
// clsLibrary. Every conversion table runs twice: under the C locale and under
// one whose decimal point is ",", because the numbers come from INI files,
// CSV fields and device replies, which always write ".".
#include "CommaLocale.h"
#include "library/clsLibrary.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

namespace {

enum class Numbers { CLocale, CommaLocale };

void PrintTo(Numbers n, std::ostream *os)
{
    *os << (n == Numbers::CLocale ? "C locale" : "comma locale");
}

class Conversion : public ::testing::TestWithParam<Numbers>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Numbers::CommaLocale)
            m_locale = std::make_unique<CommaLocale>();
    }
    void TearDown() override { m_locale.reset(); }

    std::unique_ptr<CommaLocale> m_locale;
    clsLibrary &lib = gLib();
};

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

QString describe(const QVariant &v)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "empty"),
                                        v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                             : v.toString());
}

} // namespace

// The harness itself: under the "," locale a careless parser really does
// misread "2.5", so the tables below would catch one.
TEST(CommaLocaleHarness, reallyChangesTheLibraryParsers)
{
    CommaLocale comma;
    std::ostringstream os;
    os << 2.5;
    EXPECT_EQ(os.str(), "2,5");
    EXPECT_EQ(QLocale().toString(2.5), QStringLiteral("2,5"));
    if (!comma.cLibraryComma())
        GTEST_SKIP() << "no comma locale for the C library on this machine (install the 'locales' package)";
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.0);
}

TEST_P(Conversion, toBooleanTable)
{
    struct Case
    {
        QVariant value;
        std::optional<bool> fixed; // empty: the caller's default comes back
    };
    const Case cases[] = {
        {QStringLiteral("0"), false},
        {0, false},
        {0.0, false},
        {QStringLiteral("False"), false},
        {QStringLiteral("false"), false},
        {QStringLiteral("FALSE"), false},
        {QStringLiteral(" 0 "), false},
        {QStringLiteral("0.0"), false},
        {QStringLiteral("&H0"), false},
        {false, false},
        {QVariant(), false}, // the empty value equals 0
        {QStringLiteral("1"), true},
        {QStringLiteral("2"), true},
        {-1, true},
        {QStringLiteral("True"), true},
        {QStringLiteral("true"), true},
        {QStringLiteral("TRUE"), true},
        {true, true},
        {0.5, true},
        {QStringLiteral("0.5"), true},
        {QStringLiteral("-1"), true},
        {QStringLiteral("abc"), std::nullopt},
        {QString(), std::nullopt}, // an empty text is not the empty value
        {QStringLiteral("0,5"), std::nullopt},
        {QByteArray("\x01", 1), std::nullopt},
    };
    for (const Case &c : cases) {
        for (bool def : {false, true}) {
            const bool expected = c.fixed.value_or(def);
            EXPECT_EQ(lib.toBoolean(c.value, def), expected) << qPrintable(describe(c.value)) << " default " << def;
            EXPECT_EQ(lib.toCheckVal(c.value, 7), c.fixed ? qint16(*c.fixed ? 1 : 0) : qint16(7))
                << qPrintable(describe(c.value));
        }
    }
}

TEST_P(Conversion, ToLongTable)
{
    struct Case
    {
        QVariant value;
        qint32 def;
        qint32 expected;
    };
    const Case cases[] = {
        {QStringLiteral("12"), 5, 12},
        {QStringLiteral(" 7 "), 5, 7},
        {QStringLiteral("\t7\t"), 5, 7},
        {QStringLiteral("+7"), 5, 7},
        {QStringLiteral("-7"), 5, -7},
        // halves go to the even neighbour
        {QStringLiteral("2.5"), 5, 2},
        {QStringLiteral("3.5"), 5, 4},
        {QStringLiteral("-2.5"), 5, -2},
        {QStringLiteral("-3.5"), 5, -4},
        {QStringLiteral("0.5"), 5, 0},
        {QStringLiteral("1.5"), 5, 2},
        {QStringLiteral("2.51"), 5, 3},
        {QStringLiteral(".5"), 5, 0},
        {QStringLiteral("5."), 5, 5},
        {2.5, 5, 2},
        {3.5f, 5, 4},
        // range
        {QStringLiteral("2147483647"), 5, 2147483647},
        {QStringLiteral("-2147483648"), 5, qint32(-2147483647 - 1)},
        {QStringLiteral("2147483648"), 5, 5},
        {QStringLiteral("2147483647.5"), 5, 5},
        {QStringLiteral("9999999999"), 5, 5},
        {qlonglong(1) << 40, 5, 5},
        // hexadecimal: eight digits are a 32-bit pattern
        {QStringLiteral("&H1F"), 5, 31},
        {QStringLiteral("&h1f"), 5, 31},
        {QStringLiteral("&HFFFF"), 5, 65535},
        {QStringLiteral("&HFFFFFFFF"), 5, -1},
        {QStringLiteral("&H80000005"), 5, qint32(-2147483643)},
        {QStringLiteral("&H100000000"), 5, 5},
        {QStringLiteral("&H"), 5, 5},
        {QStringLiteral("&HG1"), 5, 5},
        // exponents, words
        {QStringLiteral("1e3"), 5, 1000},
        {QStringLiteral("1E+3"), 5, 1000},
        {QStringLiteral("2.5e1"), 5, 25},
        {QStringLiteral("15e-1"), 5, 2},
        {QStringLiteral("True"), 5, -1},
        {QStringLiteral("false"), 5, 0},
        {true, 5, -1},
        {false, 5, 0},
        {QVariant(), 5, 0},
        // not numbers
        {QStringLiteral("x"), 5, 5},
        {QString(), 5, 5},
        {QStringLiteral("   "), 5, 5},
        {QStringLiteral("1,5"), 5, 5},
        {QStringLiteral("1.5.2"), 5, 5},
        {QStringLiteral("."), 5, 5},
        {QStringLiteral("-"), 5, 5},
        {QStringLiteral("1e"), 5, 5},
        {QStringLiteral("inf"), 5, 5},
        {QStringLiteral("nan"), 5, 5},
        {QStringLiteral("0x10"), 5, 5},
        {QStringLiteral("12abc"), 5, 5},
        {QStringLiteral("1 2"), 5, 5},
        // a date counts days from 1899-12-30
        {QDate(1900, 1, 1), 5, 2},
        // arrays fall back to the bytes
        {bytes({0x01, 0x02, 0x00, 0x00}), 5, 513},
        {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}), 5, -1},
        {bytes({0x01, 0x02, 0x00}), 5, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.ToLong(c.value, c.def), c.expected) << qPrintable(describe(c.value));
}

TEST_P(Conversion, toIntegerTable)
{
    struct Case
    {
        QVariant value;
        qint16 expected;
    };
    const Case cases[] = {
        {QStringLiteral("40000"), 3},
        {QStringLiteral("32767"), 32767},
        {QStringLiteral("-32768"), -32768},
        {QStringLiteral("-32769"), 3},
        {QStringLiteral("32767.5"), 3},
        {QStringLiteral("12.5"), 12},
        {QStringLiteral("13.5"), 14},
        {QStringLiteral("&H7FFF"), 32767},
        {QStringLiteral("&HFFFF"), 3}, // 65535: outside the 16-bit range
        {QStringLiteral("True"), -1},
        {QStringLiteral("abc"), 3},
        {bytes({0xFF, 0x7F}), 32767},
        {bytes({0x01}), 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.toInteger(c.value, 3), c.expected) << qPrintable(describe(c.value));
}

TEST_P(Conversion, toSingleAndToDoubleTable)
{
    struct Case
    {
        QVariant value;
        double def;
        double expectedSingle;
        double expectedDouble;
    };
    float onePointFive = 1.5f;
    double twoPointFive = 2.5;
    QByteArray floatBytes(reinterpret_cast<const char *>(&onePointFive), 4);
    QByteArray doubleBytes(reinterpret_cast<const char *>(&twoPointFive), 8);
    const Case cases[] = {
        {QStringLiteral("2.0"), 7, 2.0, 2.0},
        {QString(), 2.0, 2.0, 2.0},
        {QStringLiteral("1.15"), 7, double(1.15f), 1.15},
        {QStringLiteral("0.1"), 7, double(0.1f), 0.1},
        {QStringLiteral(" -0.5 "), 7, -0.5, -0.5},
        {QStringLiteral("1e39"), 7, 7, 1e39},
        {QStringLiteral("1e300"), 7, 7, 1e300},
        {QStringLiteral("1e400"), 7, 7, 7},
        {QStringLiteral("3,5"), 7, 7, 7},
        {QStringLiteral("&H10"), 7, 16, 16},
        {QStringLiteral("True"), 7, -1, -1},
        {QVariant(), 7, 0, 0},
        {floatBytes, 7, 1.5, 7}, // 4 bytes: enough for a float, not a double
        {doubleBytes, 7, double(0.0f), 2.5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lib.toSingle(c.value, float(c.def)), float(c.expectedSingle)) << qPrintable(describe(c.value));
        EXPECT_EQ(lib.toDouble(c.value, c.def), c.expectedDouble) << qPrintable(describe(c.value));
    }
}

TEST_P(Conversion, byteMembersReadLittleEndianAtAnOffset)
{
    const QVariant b = bytes({0x10, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(lib.byteToInteger(b, 9, 1), 0x0201);
    EXPECT_EQ(lib.byteToLong(b, 9, 1), 0x0201);
    EXPECT_EQ(lib.byteToSingle(b, 9, 5), 1.0f);
    EXPECT_EQ(lib.byteToInteger(b, 9, 8), 9);  // needs bytes 8 and 9
    EXPECT_EQ(lib.byteToLong(b, 9, -1), 9);
    EXPECT_EQ(lib.byteToDouble(b, 9, 2), 9.0); // 7 bytes left
    EXPECT_EQ(lib.byteToLong(QStringLiteral("1234"), 9, 0), 9);
    EXPECT_EQ(lib.byteToLong(1234, 9, 0), 9);
}

TEST_P(Conversion, toByteArrayByKind)
{
    const float f = 1.5f;
    const double d = -2.25;
    struct Case
    {
        QVariant value;
        QByteArray expected;
    };
    const Case cases[] = {
        {QVariant::fromValue<short>(513), bytes({0x01, 0x02})},
        {513, bytes({0x01, 0x02, 0x00, 0x00})},
        {-2, bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {f, QByteArray(reinterpret_cast<const char *>(&f), 4)},
        {d, QByteArray(reinterpret_cast<const char *>(&d), 8)},
        {QStringLiteral("Aあ"), bytes({0x41, 0x82, 0xA0})},
        {true, QByteArray()},
        {qlonglong(5), QByteArray()},
        {QVariant(), QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.toByteArray(c.value), c.expected) << qPrintable(describe(c.value));
}

TEST_P(Conversion, UniToAnsiFillsCutsAndNeverSplitsACharacter)
{
    struct Case
    {
        QString text;
        QByteArray buffer; // empty: not yet allocated
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), {}, "abc"},
        {QStringLiteral("abc"), QByteArray(5, 'x'), QByteArray("abc\0\0", 5)},
        {QStringLiteral("abcdef"), QByteArray(3, 'x'), "abc"},
        {QStringLiteral("aあ"), QByteArray(2, 'x'), QByteArray("a\0", 2)},
        {QStringLiteral("aあ"), QByteArray(3, 'x'), bytes({'a', 0x82, 0xA0})},
        {QStringLiteral("あい"), {}, bytes({0x82, 0xA0, 0x82, 0xA2})},
        {QString(), QByteArray(3, 'x'), QByteArray(3, '\0')},
        {QString(), {}, {}},
    };
    for (const Case &c : cases) {
        QByteArray buf = c.buffer;
        EXPECT_EQ(lib.UniToAnsi(c.text, buf), c.expected) << qPrintable(c.text);
        EXPECT_EQ(buf, c.expected) << qPrintable(c.text);
    }
}

TEST_P(Conversion, reverseByteArrayWholeAndRange)
{
    QByteArray b = bytes({1, 2, 3});
    qint32 start = 0, end = 0;
    EXPECT_EQ(lib.reverseByteArray(b, start, end), bytes({3, 2, 1}));
    EXPECT_EQ(end, 2);
    EXPECT_EQ(b, bytes({1, 2, 3})) << "the original stays unless asked";

    start = 0;
    end = 0;
    lib.reverseByteArray(b, start, end, true);
    EXPECT_EQ(b, bytes({3, 2, 1}));

    QByteArray r = bytes({1, 2, 3, 4});
    start = 2;
    end = 1; // swapped first
    EXPECT_EQ(lib.reverseByteArray(r, start, end), bytes({1, 3, 2, 4}));
    start = 1;
    end = 99; // kept inside the array
    EXPECT_EQ(lib.reverseByteArray(r, start, end), bytes({1, 4, 3, 2}));

    QByteArray empty;
    start = 0;
    end = 0;
    EXPECT_EQ(lib.reverseByteArray(empty, start, end), QByteArray());
    EXPECT_EQ(end, -1);
}

TEST_P(Conversion, networkOrderSwapsAndRoundTrips)
{
    EXPECT_EQ(lib.HostToNetLong(0x01020304), 0x04030201);
    EXPECT_EQ(lib.NetToHostLong(0x04030201), 0x01020304);
    EXPECT_EQ(lib.HostToNetInteger(0x0102), 0x0201);
    EXPECT_EQ(lib.NetToHostInteger(qint16(0x0201)), 0x0102);

    const float f = 1.0f; // 00 00 80 3F in memory
    const float fn = lib.HostToNetSingle(f);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&fn), 4), bytes({0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(lib.NetToHostSingle(fn), f);
    const double d = 2.0; // 00 .. 00 40 in memory
    const double dn = lib.HostToNetDouble(d);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&dn), 8), bytes({0x40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lib.NetToHostDouble(dn), d);
}

TEST_P(Conversion, hexTextsBothWays)
{
    EXPECT_EQ(lib.toHexString(bytes({0x0A, 0xFF}), QStringLiteral(" ")), QStringLiteral("0A FF"));
    EXPECT_EQ(lib.toHexString(bytes({0x0A, 0xFF, 0x01}), QString(), 2), QStringLiteral("0AFF"));
    EXPECT_EQ(lib.toHexString(bytes({0x0A, 0xFF, 0x01}), QStringLiteral("-"), 5), QStringLiteral("0A-FF-01"));
    EXPECT_EQ(lib.toHexString(QByteArray(), QStringLiteral(" ")), QString());

    struct Case
    {
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("0AFF"), bytes({0x0A, 0xFF})},
        {QStringLiteral("0aff"), bytes({0x0A, 0xFF})},
        {QStringLiteral("0AZZ01"), bytes({0x0A, 0x00, 0x01})},
        {QStringLiteral("0AF"), bytes({0x0A})},
        {QString(), QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.HexStringToByteArray(c.text), c.expected) << qPrintable(c.text);
}

TEST_P(Conversion, toCtrStrNamesEveryControlCharacter)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("\x02" "01\x03"), QStringLiteral("[STX]01[ETX]")},
        {QStringLiteral("\x0c"), QStringLiteral("[NP]")},
        {QStringLiteral("\x7f"), QStringLiteral("[DEL]")},
        {QStringLiteral("\r\n"), QStringLiteral("[CR][LF]")},
        {QString(QChar(0)), QStringLiteral("[NUL]")},
        {QStringLiteral("\x1f\x1b\x09"), QStringLiteral("[US][ESC][HT]")},
        {QStringLiteral("a b~あ"), QStringLiteral("a b~あ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.toCtrStr(c.text), c.expected);
}

TEST_P(Conversion, dataAndKeyTokens)
{
    struct Case
    {
        QString data, token, after, before;
    };
    const Case cases[] = {
        {QStringLiteral("key=value"), QStringLiteral("="), QStringLiteral("value"), QStringLiteral("key")},
        {QStringLiteral("a=b=c"), QStringLiteral("="), QStringLiteral("b=c"), QStringLiteral("a")},
        {QStringLiteral("a--b"), QStringLiteral("--"), QStringLiteral("b"), QStringLiteral("a")},
        {QStringLiteral("abc"), QStringLiteral("="), QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")},
        {QStringLiteral("abc"), QString(), QStringLiteral("bc"), QString()},
        {QStringLiteral("aXb"), QStringLiteral("x"), QStringLiteral("aXb"), QStringLiteral("aXb")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lib.getDataToken(c.data, c.token), c.after) << qPrintable(c.data) << " / " << qPrintable(c.token);
        EXPECT_EQ(lib.getKeyToken(c.data, c.token), c.before) << qPrintable(c.data) << " / " << qPrintable(c.token);
    }
}

TEST_P(Conversion, getCommandLineTable)
{
    struct Case
    {
        QString line, sw;
        qint16 flag;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("/v2.0 /dm1"), QStringLiteral("/v"), 0, QStringLiteral("2.0 ")},
        {QStringLiteral("/V2.0"), QStringLiteral("/v"), 0, QStringLiteral("2.0")},
        {QStringLiteral("/dvabc"), QStringLiteral("/dv"), 0, QStringLiteral("ABC")},
        {QStringLiteral("/dvabc"), QStringLiteral("/dv"), 1, QStringLiteral("abc")},
        {QStringLiteral("/dvabc"), QStringLiteral("/DV"), 1, QString()},
        {QStringLiteral("/x"), QStringLiteral("/v"), 0, QString()},
        {QString(), QStringLiteral("/v"), 0, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.getCommandLine(c.line, c.sw, c.flag), c.expected) << qPrintable(c.line);
}

TEST_P(Conversion, get0FillStrTable)
{
    struct Case
    {
        qint32 data, size;
        bool cut;
        QString expected;
    };
    const Case cases[] = {
        {5, 2, false, QStringLiteral("05")},
        {123, 2, false, QStringLiteral("123")},
        {123, 2, true, QStringLiteral("23")},
        {7, 0, false, QStringLiteral("7")},
        {5, 0, true, QStringLiteral("5")},
        {0, 3, false, QStringLiteral("000")},
        {2147483647, 12, false, QStringLiteral("002147483647")},
        {qint32(-2147483647 - 1), 0, false, QStringLiteral("-2147483648")},
        // the sign stays in front of the zeros
        {-5, 3, false, QStringLiteral("-05")},
        {-5, 0, false, QStringLiteral("-5")},
        {-123, 3, false, QStringLiteral("-123")},
        {-123, 3, true, QStringLiteral("-23")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.get0FillStr(c.data, c.size, c.cut), c.expected) << c.data << "," << c.size << "," << c.cut;
}

TEST_P(Conversion, NullTrimPlaceTable)
{
    struct Case
    {
        QString text, expected;
    };
    const Case cases[] = {
        {QString::fromUtf16(u"ab\0\0", 4), QStringLiteral("ab")},
        {QString::fromUtf16(u"\0a\0b", 4), QStringLiteral("a b")},
        {QStringLiteral("  a  "), QStringLiteral("a")},
        {QStringLiteral("\ta\t"), QStringLiteral("\ta\t")}, // only blanks are trimmed
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.NullTrimPlace(c.text), c.expected);
}

// Formats print "." whatever the locale, except MltLngFormat, whose job is
// the user's locale; its cases write "." and ":" where the locale's own
// characters belong.
TEST_P(Conversion, numberFormatTable)
{
    struct Case
    {
        QVariant value;
        QString format, expected;
    };
    const Case cases[] = {
        {1234.5, QStringLiteral("#,##0.00"), QStringLiteral("1,234.50")},
        {1234567, QStringLiteral("#,##0"), QStringLiteral("1,234,567")},
        {-1234.5, QStringLiteral("#,##0.0"), QStringLiteral("-1,234.5")},
        {0.5, QStringLiteral("#.0"), QStringLiteral(".5")},
        {0, QStringLiteral("#"), QString()},
        {0, QStringLiteral("0"), QStringLiteral("0")},
        {5, QStringLiteral("000"), QStringLiteral("005")},
        {2.5, QStringLiteral("0"), QStringLiteral("3")},
        {-2.5, QStringLiteral("0"), QStringLiteral("-3")},
        {1234.5, QStringLiteral("0"), QStringLiteral("1235")},
        {0.125, QStringLiteral("0.00"), QStringLiteral("0.13")},
        {1.005, QStringLiteral("0.00"), QStringLiteral("1.01")},
        {99.96, QStringLiteral("0.0"), QStringLiteral("100.0")},
        {-0.004, QStringLiteral("0.00"), QStringLiteral("0.00")},
        {0.25, QStringLiteral("0%"), QStringLiteral("25%")},
        {1.5, QStringLiteral("0.###"), QStringLiteral("1.5")},
        {12, QStringLiteral("\"Nr \"0"), QStringLiteral("Nr 12")},
        {12, QStringLiteral("\\$0"), QStringLiteral("$12")},
        {QStringLiteral("12.5"), QStringLiteral("0.0"), QStringLiteral("12.5")},
        {QStringLiteral("abc"), QStringLiteral("0.0"), QStringLiteral("abc")},
        {true, QStringLiteral("0"), QStringLiteral("-1")},
        // no format: the value's plain text
        {5, QString(), QStringLiteral("5")},
        {1.15f, QString(), QStringLiteral("1#15")},
        {0.5, QString(), QStringLiteral("0#5")},
        {1e20, QString(), QStringLiteral("1E+20")},
        {true, QString(), QStringLiteral("True")},
    };
    const QString dp = lib.getNDecPointStr();
    for (const Case &c : cases) {
        QString expected = c.expected;
        // "#" marks a decimal point of a plain text, which is always ".".
        expected.replace(u'.', dp).replace(u'#', u'.');
        EXPECT_EQ(lib.MltLngFormat(c.value, c.format), expected) << qPrintable(describe(c.value)) << " "
                                                                 << qPrintable(c.format);
    }
}

TEST_P(Conversion, dateFormatTable)
{
    const QDateTime at(QDate(2024, 1, 5), QTime(13, 4, 9));
    struct Case
    {
        QVariant value;
        QString format, expected;
    };
    const Case cases[] = {
        {at, QStringLiteral("yyyy-mm-dd"), QStringLiteral("2024-01-05")},
        {at, QStringLiteral("yy m d"), QStringLiteral("24 1 5")},
        {at, QStringLiteral("hh:nn:ss"), QStringLiteral("13:04:09")},
        {at, QStringLiteral("hh:mm"), QStringLiteral("13:04")},
        {at, QStringLiteral("mm:ss"), QStringLiteral("04:09")},
        {at, QStringLiteral("dd.mm.yyyy"), QStringLiteral("05.01.2024")},
        {at, QStringLiteral("\"on \"yyyy"), QStringLiteral("on 2024")},
        {at, QStringLiteral("y"), QStringLiteral("5")},
        {QDate(2024, 3, 1), QStringLiteral("yyyy-mm-dd"), QStringLiteral("2024-03-01")},
        {QTime(7, 8, 9), QStringLiteral("h-n-s"), QStringLiteral("7-8-9")},
    };
    const QString ts = lib.getNTimeSeparateStr();
    for (const Case &c : cases) {
        QString expected = c.expected;
        expected.replace(u':', ts);
        EXPECT_EQ(lib.MltLngFormat(c.value, c.format), expected) << qPrintable(c.format);
    }
}

TEST_P(Conversion, MltLngFormatPutsDatesInTheLocaleOrder)
{
    const QString order = lib.getNDatefmtStr(true); // e.g. "DD/MM/YYYY"
    QString expected = order;
    expected.replace(QStringLiteral("YYYY"), QStringLiteral("2024"))
        .replace(QStringLiteral("MM"), QStringLiteral("01"))
        .replace(QStringLiteral("DD"), QStringLiteral("05"))
        .replace(u'/', lib.getNDateSeparateStr());
    EXPECT_EQ(lib.MltLngFormat(QDate(2024, 1, 5), QStringLiteral("yyyy/mm/dd")), expected);
}

TEST_P(Conversion, formatRealNumTable)
{
    struct Case
    {
        QVariant value;
        qint32 intCount, sigDigit, decFract;
        QString expected;
    };
    const Case cases[] = {
        {5, 3, 0, 0, QStringLiteral("  5 ")},
        {5, 3, 2, 3, QStringLiteral("  5    ")},
        {2.5, 4, 0, 0, QStringLiteral("   3 ")},
        {3.14159, 4, 2, 0, QStringLiteral("   3.14")},
        {2.675, 4, 2, 0, QStringLiteral("   2.68")},
        {-1.5, 4, 1, 3, QStringLiteral("  -1.5  ")},
        {1.5f, 3, 1, 0, QStringLiteral("  1.5")},
        {-0.004, 2, 2, 0, QStringLiteral(" 0.00")},
        {123456, 3, 0, 0, QStringLiteral("123456 ")}, // too wide: kept whole
        {QStringLiteral("x"), 3, 0, 0, QString()},
        {true, 3, 0, 0, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.formatRealNum(c.value, c.intCount, c.sigDigit, c.decFract), c.expected)
            << qPrintable(describe(c.value));
}

TEST_P(Conversion, formatNowExMarksOnlyTheTime)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString s = lib.formatNowEx(QStringLiteral("yyyy-mm-dd hh:nn:ss bbb b"), QStringLiteral("[debug "),
                                      QStringLiteral("] b"));
    const QRegularExpression re(
        QStringLiteral("^\\[debug (\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}) (\\d{3}) (\\d{1,3})\\] b$"));
    const QRegularExpressionMatch m = re.match(s);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(s);
    EXPECT_EQ(m.captured(2).toInt(), m.captured(3).toInt());
    const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, QDateTime::currentDateTime());

    qint32 ms = -1;
    const QDateTime now = lib.NowEx(ms);
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 999);
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_LE(std::llabs(now.msecsTo(QDateTime::currentDateTime())), 2000);
}

TEST_P(Conversion, matchingPatternTable)
{
    struct Case
    {
        QString pattern, text, expected;
    };
    const Case cases[] = {
        {QStringLiteral("a.c"), QStringLiteral("abc aXc"), QStringLiteral("0\tabc\r\n4\taXc\r\n")},
        {QStringLiteral("ABC"), QStringLiteral("xabc"), QStringLiteral("1\tabc\r\n")},
        {QStringLiteral("\\d+"), QStringLiteral("a12b345"), QStringLiteral("1\t12\r\n4\t345\r\n")},
        {QStringLiteral("b"), QStringLiteral("あb"), QStringLiteral("1\tb\r\n")},
        {QStringLiteral("z"), QStringLiteral("abc"), QString()},
        {QStringLiteral("("), QStringLiteral("abc"), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lib.matchingPattern(c.pattern, c.text), c.expected) << qPrintable(c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Locales, Conversion, ::testing::Values(Numbers::CLocale, Numbers::CommaLocale),
                         [](const ::testing::TestParamInfo<Numbers> &info) {
                             return info.param == Numbers::CLocale ? std::string("C") : std::string("Comma");
                         });

// The locale formats are the user's; under the C locale (as ctest runs) they
// are known.
TEST(LocaleFormats, underTheCLocale)
{
    if (QLocale::system().language() != QLocale::C)
        GTEST_SKIP() << "the user's locale is not C";
    clsLibrary &lib = gLib();
    EXPECT_EQ(lib.getNDecPointStr(), QStringLiteral("."));
    EXPECT_EQ(lib.getNTimeSeparateStr(), QStringLiteral(":"));
    EXPECT_EQ(lib.getNDatefmtStr(true), QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(lib.getNDatefmtStr(), QStringLiteral("DD/MM/YY"));
    EXPECT_EQ(lib.getNLocaleID(), QStringLiteral("09"));
}
