#include "NumberText.h"

#include "platform/Codepage.h"
#include "platform/TrimText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Shortest text that reads back as the same number, with "E" for the
// exponent: within [1e-5, 1e15) (floats: 1e7) the fixed form.
template <typename T>
QString shortestText(T v, int fixedLimit)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string sci(buf, r.ptr);
    const auto e = sci.find('e');
    const int exponent = std::stoi(sci.substr(e + 1));
    if (v == 0 || (exponent >= -5 && exponent < fixedLimit)) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    QString mantissa = QString::fromLatin1(sci.substr(0, e).c_str());
    const QString expText = QString::number(std::abs(exponent)).rightJustified(2, u'0');
    return mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + expText;
}

} // namespace

int NumberText::hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads a text as a number the way the program's files and replies write
// them. "." is the only decimal point: the texts come from INI files, CSV
// fields and the device, never from the user's locale.
bool NumberText::read(QStringView text, double &out)
{
    const QStringView s = TrimText::blanks(text);
    if (s.isEmpty())
        return false;
    if (s.compare(u"true", Qt::CaseInsensitive) == 0) {
        out = -1;
        return true;
    }
    if (s.compare(u"false", Qt::CaseInsensitive) == 0) {
        out = 0;
        return true;
    }
    if (s.size() > 2 && s[0] == u'&' && (s[1] == u'H' || s[1] == u'h')) {
        quint64 v = 0;
        for (QChar c : s.mid(2)) {
            const int d = hexValue(c);
            if (d < 0)
                return false;
            v = v * 16 + quint64(d);
            if (v > 0xFFFFFFFFull)
                return false;
        }
        // Eight digits are a 32-bit pattern: "&HFFFFFFFF" is -1 and the
        // system colours "&H800000xx" stay negative.
        out = double(qint32(quint32(v)));
        return true;
    }

    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i] == u'-';
        ++i;
    }
    const qsizetype start = i;
    int digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        int expDigits = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;

    const std::string ascii = s.mid(start).toLatin1().toStdString();
    double d = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size())
        return false;
    out = negative ? -d : d;
    return true;
}

// Days since 1899-12-30, the time of day as the fraction: how dates read as
// numbers.
double NumberText::dateSerial(const QDate &d, const QTime &t)
{
    static const QDate epoch(1899, 12, 30);
    double v = double(epoch.daysTo(d));
    if (t.isValid())
        v += double(t.msecsSinceStartOfDay()) / 86400000.0;
    return v;
}

bool NumberText::isWholeType(int type)
{
    switch (type) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool NumberText::isFloatType(int type)
{
    return type == QMetaType::Float || type == QMetaType::Double;
}

// The loosely typed value as a number; false when it is none (a text that
// reads as no number, an array, an object).
bool NumberText::fromVariant(const QVariant &v, double &out)
{
    const int type = v.typeId();
    if (type == QMetaType::UnknownType) {
        out = 0;
        return true;
    }
    if (type == QMetaType::Bool) {
        out = v.toBool() ? -1 : 0;
        return true;
    }
    if (isWholeType(type)) {
        if (type == QMetaType::ULongLong || type == QMetaType::ULong)
            out = double(v.toULongLong());
        else
            out = double(v.toLongLong());
        return true;
    }
    if (type == QMetaType::Float) {
        out = double(v.toFloat());
        return true;
    }
    if (type == QMetaType::Double) {
        out = v.toDouble();
        return true;
    }
    if (type == QMetaType::QString)
        return read(v.toString(), out);
    if (type == QMetaType::QChar)
        return read(QString(v.toChar()), out);
    if (type == QMetaType::QDate) {
        out = dateSerial(v.toDate(), QTime());
        return v.toDate().isValid();
    }
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        out = dateSerial(dt.date(), dt.time());
        return dt.isValid();
    }
    if (type == QMetaType::QTime) {
        out = dateSerial(QDate(1899, 12, 30), v.toTime());
        return v.toTime().isValid();
    }
    return false;
}

// A whole number in [lo, hi]; halves go to the even neighbour.
bool NumberText::wholeInRange(double d, double lo, double hi, double &out)
{
    if (!std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    if (r < lo || r > hi)
        return false;
    out = r;
    return true;
}

QString NumberText::shortest(double v) { return shortestText(v, 15); }

QString NumberText::shortest(float v) { return shortestText(v, 7); }

QByteArray NumberText::toByteArray(const QVariant &vVal)
{
    switch (vVal.typeId()) {
    case QMetaType::Short:
        return NumberText::littleEndianBytes<qint16>(vVal.value<short>());
    case QMetaType::Int:
        return NumberText::littleEndianBytes<qint32>(vVal.toInt());
    case QMetaType::Float:
        return NumberText::littleEndianBytes<float>(vVal.toFloat());
    case QMetaType::Double:
        return NumberText::littleEndianBytes<double>(vVal.toDouble());
    case QMetaType::QString: {
        QByteArray buf;
        return UniToAnsi(vVal.toString(), buf);
    }
    default:
        return QByteArray();
    }
}

QByteArray NumberText::UniToAnsi(const QString &strBuf, QByteArray &bytebuf)
{
    const QByteArray ansi = Codepage::toAnsi(strBuf);
    if (bytebuf.isEmpty())
        bytebuf = QByteArray(ansi.size(), '\0');
    else
        bytebuf.fill('\0');
    qsizetype i = 0;
    while (i < ansi.size()) {
        const qsizetype len = (Codepage::isLeadByte(uchar(ansi.at(i))) && i + 1 < ansi.size()) ? 2 : 1;
        if (i + len > bytebuf.size())
            break;
        for (qsizetype k = 0; k < len; ++k)
            bytebuf[i + k] = ansi.at(i + k);
        i += len;
    }
    return bytebuf;
}

QByteArray NumberText::reverseByteArray(QByteArray &bValue, qint32 &lStartIndex, qint32 &lEndIndex, bool bDoOrgChange)
{
    if (lStartIndex > lEndIndex)
        std::swap(lStartIndex, lEndIndex);
    QByteArray out = bValue;
    if (lStartIndex == 0 && lEndIndex == 0) {
        lEndIndex = qint32(bValue.size()) - 1;
        std::reverse(out.begin(), out.end());
    } else if (!bValue.isEmpty()) {
        const qint32 last = qint32(bValue.size()) - 1;
        const qint32 from = std::clamp(lStartIndex, 0, last);
        const qint32 to = std::clamp(lEndIndex, 0, last);
        std::reverse(out.begin() + from, out.begin() + to + 1);
    }
    if (bDoOrgChange)
        bValue = out;
    return out;
}

QString NumberText::toHexString(const QByteArray &buf, const QString &BetweenStr, qint32 lSize)
{
    qsizetype count = buf.size();
    if (lSize > 0 && lSize <= buf.size())
        count = lSize;
    QString out;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            out += BetweenStr;
        out += QString::asprintf("%02X", uint(uchar(buf.at(i))));
    }
    return out;
}

QByteArray NumberText::HexStringToByteArray(const QString &sValue)
{
    QByteArray out(sValue.size() / 2, '\0');
    for (qsizetype k = 0; k < out.size(); ++k) {
        const int hi = NumberText::hexValue(sValue.at(2 * k));
        const int lo = NumberText::hexValue(sValue.at(2 * k + 1));
        if (hi >= 0 && lo >= 0)
            out[k] = char(hi * 16 + lo);
    }
    return out;
}

QString NumberText::get0FillStr(qint32 lData, qint32 lSize, bool bWhenSizeOverCut)
{
    const QString digits = QString::number(std::abs(qint64(lData)));
    const QString sign = lData < 0 ? QStringLiteral("-") : QString();
    const QString text = sign + digits;
    if (lSize <= 0)
        return text;
    if (!bWhenSizeOverCut && text.size() > lSize)
        return text;
    // The sign stays in front of the zeros: "-05", not "0-5".
    const qint32 room = lSize - qint32(sign.size());
    if (room < 1)
        return text.right(lSize);
    return sign + (QString(room, u'0') + digits).right(room);
}
