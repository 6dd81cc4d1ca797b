#include "clsLibrary.h"

#include "ColorNames.h"
#include "SystemColorSource.h"
#include "WindowHook.h"
#include "clsINI.h"
#include "clsLog.h"
#include "mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/LosslessText.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <csignal>
#include <ctime>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

clsLibrary &gLib()
{
    static clsLibrary lib;
    return lib;
}

clsLibrary::clsLibrary() { Initialize(); }

clsLibrary::~clsLibrary() = default;

// =========================================================================
// Value conversion and formatting
// =========================================================================

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// Basic's Trim: spaces only, not tabs or line breaks.
QString vbTrim(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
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
bool readNumberText(QStringView text, double &out)
{
    const QStringView s = trimBlanks(text);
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
double dateSerial(const QDate &d, const QTime &t)
{
    static const QDate epoch(1899, 12, 30);
    double v = double(epoch.daysTo(d));
    if (t.isValid())
        v += double(t.msecsSinceStartOfDay()) / 86400000.0;
    return v;
}

bool isWholeType(int type)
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

bool isFloatType(int type)
{
    return type == QMetaType::Float || type == QMetaType::Double;
}

// The loosely typed value as a number; false when it is none (a text that
// reads as no number, an array, an object).
bool variantNumber(const QVariant &v, double &out)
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
        return readNumberText(v.toString(), out);
    if (type == QMetaType::QChar)
        return readNumberText(QString(v.toChar()), out);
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
bool wholeInRange(double d, double lo, double hi, double &out)
{
    if (!std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    if (r < lo || r > hi)
        return false;
    out = r;
    return true;
}

template <typename T>
bool bytesAt(const QVariant &v, qint32 start, T &out)
{
    if (v.typeId() != QMetaType::QByteArray || start < 0)
        return false;
    const QByteArray b = v.toByteArray();
    if (qint64(start) + qint64(sizeof(T)) > qint64(b.size()))
        return false;
    out = qFromLittleEndian<T>(b.constData() + start);
    return true;
}

template <typename T>
QByteArray littleEndianBytes(T value)
{
    QByteArray b(qsizetype(sizeof(T)), '\0');
    qToLittleEndian<T>(value, b.data());
    return b;
}


// Characters that stand for parts of a formatted value.
struct Separators
{
    QChar decimalPoint;
    QChar dateSeparator;
    QChar timeSeparator;
};

const Separators kPlainSeparators{u'.', u'/', u':'};

// Shortest text that reads back as the same number, with "E" for the
// exponent: within [1e-5, 1e15) (floats: 1e7) the fixed form.
template <typename T>
QString shortestNumber(T v, int fixedLimit)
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

// The plain text of a value, as Basic writes one: "True"/"False", numbers in
// their shortest form with ".".
QString plainText(const QVariant &v)
{
    const int type = v.typeId();
    if (type == QMetaType::UnknownType)
        return QString();
    if (type == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isWholeType(type))
        return (type == QMetaType::ULongLong || type == QMetaType::ULong) ? QString::number(v.toULongLong())
                                                                            : QString::number(v.toLongLong());
    if (type == QMetaType::Float)
        return shortestNumber(v.toFloat(), 7);
    if (type == QMetaType::Double)
        return shortestNumber(v.toDouble(), 15);
    if (type == QMetaType::QString)
        return v.toString();
    if (type == QMetaType::QChar)
        return QString(v.toChar());
    if (type == QMetaType::QDate)
        return v.toDate().toString(u"yyyy/MM/dd");
    if (type == QMetaType::QTime)
        return v.toTime().toString(u"HH:mm:ss");
    if (type == QMetaType::QDateTime)
        return v.toDateTime().toString(u"yyyy/MM/dd HH:mm:ss");
    return QString();
}

// |a| rounded half away from zero to nFrac decimals, read to 15 significant
// digits first (so 2.675 gives 2.68, as the value was written). Returns the
// integer digits (at least "0") and exactly nFrac fraction digits.
void roundedDigits(double a, int nFrac, QString &intDigits, QString &fracDigits)
{
    a = std::fabs(a);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const std::string sci(buf, r.ptr);
    const auto e = sci.find('e');
    std::string mant = sci.substr(0, e);
    mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
    const int exponent = std::stoi(sci.substr(e + 1));
    // a == mant * 10^(exponent - 14); we want round(a * 10^nFrac).
    const int shift = exponent - 14 + nFrac;
    std::string digits;
    if (shift >= 0) {
        digits = mant + std::string(size_t(shift), '0');
    } else {
        const int keep = int(mant.size()) + shift;
        if (keep < 0) {
            digits = "0";
        } else {
            const bool up = mant[size_t(keep)] >= '5';
            digits = keep == 0 ? std::string("0") : mant.substr(0, size_t(keep));
            if (up) {
                int k = int(digits.size()) - 1;
                while (k >= 0 && digits[size_t(k)] == '9')
                    digits[size_t(k--)] = '0';
                if (k < 0)
                    digits.insert(digits.begin(), '1');
                else
                    ++digits[size_t(k)];
            }
        }
    }
    if (int(digits.size()) < nFrac + 1)
        digits.insert(0, size_t(nFrac + 1 - int(digits.size())), '0');
    QString all = QString::fromLatin1(digits.c_str());
    intDigits = all.left(all.size() - nFrac);
    fracDigits = all.right(nFrac);
    while (intDigits.size() > 1 && intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
}

struct FormatToken
{
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    QString text;
};

// One section of a number format ("0", "#", ".", ",", "%", literals).
std::vector<FormatToken> numberTokens(const QString &fmt)
{
    std::vector<FormatToken> out;
    bool pointSeen = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype end = fmt.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? fmt.size() : end;
            out.push_back({FormatToken::Literal, fmt.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < fmt.size())
                out.push_back({FormatToken::Literal, QString(fmt.at(++i))});
        } else if (c == u'0') {
            out.push_back({FormatToken::Zero, {}});
        } else if (c == u'#') {
            out.push_back({FormatToken::Hash, {}});
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            out.push_back({FormatToken::Point, {}});
        } else if (c == u',') {
            out.push_back({FormatToken::Comma, {}});
        } else if (c == u'%') {
            out.push_back({FormatToken::Percent, {}});
        } else {
            out.push_back({FormatToken::Literal, QString(c)});
        }
    }
    return out;
}

QString formatNumber(double value, const QString &fmt, const Separators &seps)
{
    const std::vector<FormatToken> tokens = numberTokens(fmt);
    qsizetype point = qsizetype(tokens.size());
    int percents = 0;
    bool grouping = false;
    int nFrac = 0, minFrac = 0;
    qsizetype firstIntPlaceholder = -1;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        const auto k = tokens[size_t(i)].kind;
        if (k == FormatToken::Point)
            point = i;
        if (k == FormatToken::Percent)
            ++percents;
    }
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        const auto k = tokens[size_t(i)].kind;
        const bool placeholder = k == FormatToken::Zero || k == FormatToken::Hash;
        if (i < point) {
            if (placeholder && firstIntPlaceholder < 0)
                firstIntPlaceholder = i;
            if (k == FormatToken::Comma)
                grouping = true;
        } else if (placeholder) {
            ++nFrac;
            if (k == FormatToken::Zero)
                minFrac = nFrac;
        }
    }
    double v = value;
    for (int p = 0; p < percents; ++p)
        v *= 100;
    if (!std::isfinite(v))
        return plainText(value);

    QString intDigits, fracDigits;
    roundedDigits(v, nFrac, intDigits, fracDigits);
    const bool nonZero = std::any_of(intDigits.cbegin(), intDigits.cend(), [](QChar c) { return c != u'0'; })
        || std::any_of(fracDigits.cbegin(), fracDigits.cend(), [](QChar c) { return c != u'0'; });
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    if (intDigits == u"0")
        intDigits.clear();

    // The integer part is filled from the right; the leftmost placeholder
    // takes every digit left over.
    std::vector<QString> chunks;
    qsizetype remaining = intDigits.size();
    int emitted = 0;
    auto emitDigit = [&](QChar d) {
        if (grouping && emitted > 0 && emitted % 3 == 0)
            chunks.push_back(QStringLiteral(","));
        chunks.push_back(QString(d));
        ++emitted;
    };
    if (firstIntPlaceholder < 0) {
        while (remaining > 0)
            emitDigit(intDigits.at(--remaining));
    }
    for (qsizetype i = point - 1; i >= 0; --i) {
        const FormatToken &t = tokens[size_t(i)];
        switch (t.kind) {
        case FormatToken::Zero:
        case FormatToken::Hash:
            if (i == firstIntPlaceholder) {
                const bool any = remaining > 0;
                while (remaining > 0)
                    emitDigit(intDigits.at(--remaining));
                if (!any && t.kind == FormatToken::Zero)
                    emitDigit(u'0');
            } else if (remaining > 0) {
                emitDigit(intDigits.at(--remaining));
            } else if (t.kind == FormatToken::Zero) {
                emitDigit(u'0');
            }
            break;
        case FormatToken::Percent:
            chunks.push_back(QStringLiteral("%"));
            break;
        case FormatToken::Literal:
            chunks.push_back(t.text);
            break;
        default:
            break;
        }
    }
    QString out;
    if (value < 0 && nonZero)
        out += u'-';
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it)
        out += *it;
    if (point < qsizetype(tokens.size()))
        out += seps.decimalPoint;
    qsizetype f = 0;
    for (qsizetype i = point + 1; i < qsizetype(tokens.size()); ++i) {
        const FormatToken &t = tokens[size_t(i)];
        switch (t.kind) {
        case FormatToken::Zero:
        case FormatToken::Hash:
            if (f < fracDigits.size())
                out += fracDigits.at(f++);
            else if (t.kind == FormatToken::Zero)
                out += u'0';
            break;
        case FormatToken::Percent:
            out += u'%';
            break;
        case FormatToken::Literal:
            out += t.text;
            break;
        default:
            break;
        }
    }
    return out;
}

QString formatDate(const QDate &date, const QTime &time, const QString &fmt, const Separators &seps)
{
    QString out;
    bool lastWasHour = false;
    auto pad = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
    for (qsizetype i = 0; i < fmt.size();) {
        const QChar c = fmt.at(i);
        if (c == u'"') {
            const qsizetype end = fmt.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? fmt.size() : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < fmt.size())
                out += fmt.at(i + 1);
            i += 2;
            continue;
        }
        if (c == u'/') {
            out += seps.dateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += seps.timeSeparator;
            ++i;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < fmt.size() && fmt.at(i + run).toLower() == lower)
            ++run;
        const int width = run >= 2 ? 2 : 1;
        switch (lower.unicode()) {
        case u'y':
            if (run >= 4)
                out += pad(date.year(), 4);
            else if (run >= 2)
                out += pad(date.year() % 100, 2);
            else
                out += QString::number(date.dayOfYear());
            lastWasHour = false;
            break;
        case u'm': {
            // A minute right after an hour or right before seconds, as in
            // "hh:mm" and "mm:ss"; a month otherwise.
            qsizetype j = i + run;
            while (j < fmt.size() && !fmt.at(j).isLetter())
                ++j;
            const bool beforeSeconds = j < fmt.size() && fmt.at(j).toLower() == u's';
            if (lastWasHour || beforeSeconds)
                out += pad(time.minute(), width);
            else
                out += pad(date.month(), width);
            lastWasHour = false;
            break;
        }
        case u'd':
            out += pad(date.day(), width);
            lastWasHour = false;
            break;
        case u'h':
            out += pad(time.hour(), width);
            lastWasHour = true;
            break;
        case u'n':
            out += pad(time.minute(), width);
            lastWasHour = false;
            break;
        case u's':
            out += pad(time.second(), width);
            lastWasHour = false;
            break;
        default:
            out += fmt.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString formatValue(const QVariant &v, const QString &fmt, const Separators &seps)
{
    if (fmt.isEmpty())
        return plainText(v);
    const int type = v.typeId();
    if (type == QMetaType::QDate)
        return formatDate(v.toDate(), QTime(0, 0), fmt, seps);
    if (type == QMetaType::QTime)
        return formatDate(QDate(1899, 12, 30), v.toTime(), fmt, seps);
    if (type == QMetaType::QDateTime)
        return formatDate(v.toDateTime().date(), v.toDateTime().time(), fmt, seps);
    if (type == QMetaType::UnknownType || type == QMetaType::Bool || isWholeType(type) || isFloatType(type)
        || type == QMetaType::QString || type == QMetaType::QChar) {
        double d = 0;
        if (variantNumber(v, d))
            return formatNumber(d, fmt, seps);
    }
    return plainText(v);
}

QString rightAligned(const QString &s, qint32 width)
{
    return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

QString blanks(qint32 n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

} // namespace

bool clsLibrary::toBoolean(const QVariant &vVal, bool defVal) const
{
    double d = 0;
    if (!variantNumber(vVal, d))
        return defVal;
    return d != 0;
}

qint32 clsLibrary::ToLong(const QVariant &vVal, qint32 defVal) const
{
    double d = 0, r = 0;
    if (variantNumber(vVal, d) && wholeInRange(d, -2147483648.0, 2147483647.0, r))
        return qint32(r);
    return byteToLong(vVal, defVal, 0);
}

qint16 clsLibrary::toInteger(const QVariant &vVal, qint16 defVal) const
{
    double d = 0, r = 0;
    if (variantNumber(vVal, d) && wholeInRange(d, -32768.0, 32767.0, r))
        return qint16(r);
    return byteToInteger(vVal, defVal, 0);
}

float clsLibrary::toSingle(const QVariant &vVal, float defVal) const
{
    double d = 0;
    if (variantNumber(vVal, d) && !std::isnan(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()))
        return float(d);
    return byteToSingle(vVal, defVal, 0);
}

double clsLibrary::toDouble(const QVariant &vVal, double defVal) const
{
    double d = 0;
    if (variantNumber(vVal, d) && !std::isnan(d))
        return d;
    return byteToDouble(vVal, defVal, 0);
}

qint16 clsLibrary::toCheckVal(const QVariant &vVal, qint16 defVal) const
{
    double d = 0;
    if (!variantNumber(vVal, d))
        return defVal;
    return d != 0 ? 1 : 0;
}

qint16 clsLibrary::byteToInteger(const QVariant &vVal, qint16 defVal, qint32 lStartIndex) const
{
    qint16 v = 0;
    return bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

qint32 clsLibrary::byteToLong(const QVariant &vVal, qint32 defVal, qint32 lStartIndex) const
{
    qint32 v = 0;
    return bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

float clsLibrary::byteToSingle(const QVariant &vVal, float defVal, qint32 lStartIndex) const
{
    float v = 0;
    return bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

double clsLibrary::byteToDouble(const QVariant &vVal, double defVal, qint32 lStartIndex) const
{
    double v = 0;
    return bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

QByteArray clsLibrary::toByteArray(const QVariant &vVal) const
{
    switch (vVal.typeId()) {
    case QMetaType::Short:
        return littleEndianBytes<qint16>(vVal.value<short>());
    case QMetaType::Int:
        return littleEndianBytes<qint32>(vVal.toInt());
    case QMetaType::Float:
        return littleEndianBytes<float>(vVal.toFloat());
    case QMetaType::Double:
        return littleEndianBytes<double>(vVal.toDouble());
    case QMetaType::QString: {
        QByteArray buf;
        return UniToAnsi(vVal.toString(), buf);
    }
    default:
        return QByteArray();
    }
}

QByteArray clsLibrary::UniToAnsi(const QString &strBuf, QByteArray &bytebuf) const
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

QByteArray clsLibrary::reverseByteArray(QByteArray &bValue, qint32 &lStartIndex, qint32 &lEndIndex,
                                        bool bDoOrgChange) const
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

QByteArray clsLibrary::reverseByteArray(const QByteArray &bValue) const
{
    QByteArray copy = bValue;
    qint32 start = 0, end = 0;
    return reverseByteArray(copy, start, end, false);
}

qint32 clsLibrary::HostToNetLong(qint32 lValue) const
{
    return qToBigEndian(lValue);
}

qint32 clsLibrary::NetToHostLong(qint32 lValue) const
{
    return qFromBigEndian(lValue);
}

qint16 clsLibrary::HostToNetInteger(qint16 iValue) const
{
    return qToBigEndian(iValue);
}

qint16 clsLibrary::NetToHostInteger(qint16 iValue) const
{
    return qFromBigEndian(iValue);
}

float clsLibrary::HostToNetSingle(float fValue) const
{
    return qToBigEndian(fValue);
}

float clsLibrary::NetToHostSingle(float fValue) const
{
    return qFromBigEndian(fValue);
}

double clsLibrary::HostToNetDouble(double dValue) const
{
    return qToBigEndian(dValue);
}

double clsLibrary::NetToHostDouble(double dValue) const
{
    return qFromBigEndian(dValue);
}

QString clsLibrary::toHexString(const QByteArray &buf, const QString &BetweenStr, qint32 lSize) const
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

QByteArray clsLibrary::HexStringToByteArray(const QString &sValue) const
{
    QByteArray out(sValue.size() / 2, '\0');
    for (qsizetype k = 0; k < out.size(); ++k) {
        const int hi = hexValue(sValue.at(2 * k));
        const int lo = hexValue(sValue.at(2 * k + 1));
        if (hi >= 0 && lo >= 0)
            out[k] = char(hi * 16 + lo);
    }
    return out;
}

QString clsLibrary::toCtrStr(const QString &sCtrlStr) const
{
    static const char *const names[32] = {"[NUL]", "[SOH]", "[STX]", "[ETX]", "[EOT]", "[ENQ]", "[ACK]", "[BEL]",
                                          "[BS]",  "[HT]",  "[LF]",  "[VT]",  "[NP]",  "[CR]",  "[SO]",  "[SI]",
                                          "[DLE]", "[DC1]", "[DC2]", "[DC3]", "[DC4]", "[NAK]", "[SYN]", "[ETB]",
                                          "[CAN]", "[EM]",  "[SUB]", "[ESC]", "[FS]",  "[GS]",  "[RS]",  "[US]"};
    QString out;
    out.reserve(sCtrlStr.size());
    for (QChar c : sCtrlStr) {
        if (c.unicode() < 32)
            out += QLatin1String(names[c.unicode()]);
        else if (c.unicode() == 127)
            out += QLatin1String("[DEL]");
        else
            out += c;
    }
    return out;
}

QString clsLibrary::getDataToken(const QString &sData, const QString &sTokenCh) const
{
    if (sData.size() < 2)
        return sData;
    if (sTokenCh.isEmpty())
        return sData.mid(1);
    const qsizetype i = sData.indexOf(sTokenCh, 0, Qt::CaseSensitive);
    return i < 0 ? sData : sData.mid(i + sTokenCh.size());
}

QString clsLibrary::getKeyToken(const QString &sData, const QString &sTokenCh) const
{
    if (sData.size() < 2)
        return sData;
    if (sTokenCh.isEmpty())
        return QString();
    const qsizetype i = sData.indexOf(sTokenCh, 0, Qt::CaseSensitive);
    return i < 0 ? sData : sData.left(i);
}

QString clsLibrary::getCommandLine(const QString &strC, const QString &strP, qint16 UcaseFlag) const
{
    QString c = strC, p = strP;
    if (UcaseFlag == 0) {
        c = c.toUpper();
        p = p.toUpper();
    }
    if (c.isEmpty())
        return QString();
    const qsizetype i = c.indexOf(p, 0, Qt::CaseSensitive);
    if (i < 0)
        return QString();
    const QString rest = c.mid(i + p.size());
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? rest : rest.left(slash);
}

qint16 clsLibrary::toModalVal(bool bModal) const
{
    return bModal ? 1 : 0;
}

QString clsLibrary::get0FillStr(qint32 lData, qint32 lSize, bool bWhenSizeOverCut) const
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

QString clsLibrary::NullTrimPlace(const QString &sValue) const
{
    QString s = sValue;
    s.replace(QChar(0), u' ');
    return vbTrim(s);
}

QString clsLibrary::MltLngFormat(const QVariant &vExpression, const QString &vFormat, qint32 vFirstDatOfWeek,
                                 qint32 vFirstWeekOfYear) const
{
    Q_UNUSED(vFirstDatOfWeek);
    Q_UNUSED(vFirstWeekOfYear);
    QString fmt = vFormat;
    fmt.replace(QStringLiteral("yyyy/mm/dd"), m_sLongDateFmt, Qt::CaseInsensitive);
    fmt.replace(QStringLiteral("yy/mm/dd"), m_sShortDateFmt, Qt::CaseInsensitive);
    const QString dec = getNDecPointStr(), date = getNDateSeparateStr(), time = getNTimeSeparateStr();
    const Separators seps{dec.isEmpty() ? u'.' : dec.at(0), date.isEmpty() ? u'/' : date.at(0),
                          time.isEmpty() ? u':' : time.at(0)};
    return formatValue(vExpression, fmt, seps);
}

QDateTime clsLibrary::NowEx(qint32 &lMSec) const
{
    QDateTime now = QDateTime::currentDateTime();
    lMSec = now.time().msec();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString clsLibrary::formatNowEx(const QString &sFmt, const QString &sQuort1, const QString &sQuort2) const
{
    qint32 ms = 0;
    const QDateTime now = NowEx(ms);
    QString stamp = formatValue(now, sFmt, kPlainSeparators);
    // Only the formatted time carries the millisecond marks: a "b" in the
    // texts around it ("[debug]") is the caller's own.
    stamp.replace(QStringLiteral("bbb"), get0FillStr(ms, 3));
    stamp.replace(QStringLiteral("b"), QString::number(ms));
    return sQuort1 + stamp + sQuort2;
}

QString clsLibrary::formatRealNum(const QVariant &realNum, qint32 IntCount, qint32 SigDigit,
                                  qint32 DecFractCount) const
{
    const int type = realNum.typeId();
    const qint32 w = std::max(SigDigit, DecFractCount);
    if (isWholeType(type) || (isFloatType(type) && SigDigit <= 0))
        return rightAligned(formatValue(realNum, QStringLiteral("#0"), kPlainSeparators), IntCount) + blanks(w + 1);
    if (isFloatType(type)) {
        const QString fmt = QStringLiteral("#0.") + QString(SigDigit, u'0');
        return rightAligned(formatValue(realNum, fmt, kPlainSeparators) + blanks(w - SigDigit), IntCount + w + 1);
    }
    return QString();
}

QString clsLibrary::getNDecPointStr() const
{
    return QString(QChar(char16_t(m_sDecPoint.toInt())));
}

QString clsLibrary::getNTimeSeparateStr() const
{
    return QString(QChar(char16_t(m_sTimeSeparate.toInt())));
}

QString clsLibrary::getNDateSeparateStr() const
{
    return m_sDateSeparate;
}

QString clsLibrary::getNDatefmtStr(bool bYear4) const
{
    return bYear4 ? m_sLongDateFmt : m_sShortDateFmt;
}

QString clsLibrary::getNLocaleID() const
{
    return m_sLocaleID;
}

qint32 clsLibrary::makeLangID(qint32 primary, qint32 sub)
{
    return sub * 1024 + primary;
}

void clsLibrary::initDateFormat()
{
    // The user's default locale; quoted parts of its pattern are not fields.
    QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    pattern.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    m_sDateSeparate = QStringLiteral("/");
    for (QChar c : pattern) {
        if (!c.isLetter()) {
            m_sDateSeparate = QString(c);
            break;
        }
    }
    const qsizetype d = pattern.indexOf(u'd'), m = pattern.indexOf(u'M'), y = pattern.indexOf(u'y');
    int order = 2;
    if (d >= 0 && m >= 0 && y >= 0) {
        if (m < d && d < y)
            order = 0;
        else if (d < m && m < y)
            order = 1;
    }
    static const char *const longFmt[3] = {"MM/DD/YYYY", "DD/MM/YYYY", "YYYY/MM/DD"};
    static const char *const shortFmt[3] = {"MM/DD/YY", "DD/MM/YY", "YY/MM/DD"};
    m_sLongDateFmt = QLatin1String(longFmt[order]);
    m_sShortDateFmt = QLatin1String(shortFmt[order]);
}

void clsLibrary::initNumTimeSeparator()
{
    const QLocale loc = QLocale::system();
    const QString number = loc.toString(59.4, 'f', 1);
    m_sDecPoint = QString::number(number.size() > 2 ? number.at(2).unicode() : u'.');
    const QString time = loc.toString(QTime(12, 34, 56), QLocale::ShortFormat);
    m_sTimeSeparate = QString::number(time.size() > 2 ? time.at(2).unicode() : u':');
}

void clsLibrary::initLocaleID()
{
    // The Windows primary language numbers of the languages the program's
    // users are known to run; others count as neutral (0).
    qint32 primary = 0;
    switch (QLocale::system().language()) {
    case QLocale::Japanese:
        primary = 0x11;
        break;
    case QLocale::C:
    case QLocale::English:
        primary = 0x09;
        break;
    case QLocale::German:
        primary = 0x07;
        break;
    case QLocale::French:
        primary = 0x0C;
        break;
    case QLocale::Chinese:
        primary = 0x04;
        break;
    case QLocale::Korean:
        primary = 0x12;
        break;
    default:
        break;
    }
    const QString id = QString::number(makeLangID(primary, 1), 16).toUpper().rightJustified(4, u'0');
    m_sLocaleID = id.mid(2, 2);
}

// =========================================================================
// Files, folders and paths
// =========================================================================

namespace {

const QStringList kEmptyListing{QString()};

// Upper case by single characters, as the Windows file systems compare
// names; the order of listings follows it.
QString upperName(const QString &s)
{
    QString u = s;
    for (QChar &c : u)
        c = c.toUpper();
    return u;
}

void sortNoCase(QStringList &names)
{
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString &n : names)
        keyed.emplace_back(upperName(n), n);
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto &k : keyed)
        names << k.second;
}

bool wildMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toUpper() == name[n].toUpper())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Names of the entries of dir of one kind, dot names left out, sorted.
QStringList listNames(const QString &dir, QDir::Filters kind)
{
    const QFileInfoList entries = QDir(dir).entryInfoList(kind | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QFileInfo &fi : entries)
        names << fi.fileName();
    sortNoCase(names);
    return names;
}

void collectFiles(const QString &dir, QStringList &out, QSet<QString> &walked)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (canonical.isEmpty() || walked.contains(canonical))
        return;
    walked.insert(canonical);
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList files, folders;
    for (const QFileInfo &fi : entries) {
        if (fi.isDir())
            folders << fi.fileName();
        else if (fi.isFile())
            files << fi.fileName();
    }
    sortNoCase(files);
    sortNoCase(folders);
    for (const QString &f : files)
        out << PathUtil::joinPath(dir, f);
    for (const QString &sub : folders)
        collectFiles(PathUtil::joinPath(dir, sub), out, walked);
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString groupedNumber(qint64 n, qint32 doSeparate)
{
    if (doSeparate == 0)
        return QString::number(n);
    if (doSeparate == -2)
        return QLocale::system().toString(n);
    QString digits = QString::number(std::abs(n));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return n < 0 ? QChar(u'-') + digits : digits;
}

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

// lstat's view: a link is a file of its own, whatever it points to.
enum class EntryKind { Missing, Link, File, Folder, Other };

EntryKind entryKind(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink())
        return EntryKind::Link;
    if (!fi.exists())
        return EntryKind::Missing;
    if (fi.isDir())
        return EntryKind::Folder;
    return fi.isFile() ? EntryKind::File : EntryKind::Other;
}

qint32 copyOneFile(const QString &src, const QString &dst)
{
    const QFileInfo si(src);
    if (!si.exists())
        return ENOENT;
    if (si.isDir())
        return EISDIR;
    if (!si.isFile())
        return EINVAL;
    const QFileInfo di(dst);
    if (di.isDir())
        return EISDIR;
    if (di.exists() && di.canonicalFilePath() == si.canonicalFilePath())
        return EINVAL;
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return EACCES;
    // Written beside the target and renamed over it, so a copy that fails
    // half-way leaves the old file as it was.
    QTemporaryFile tmp(di.absolutePath() + QStringLiteral("/.") + di.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return QFileInfo(di.absolutePath()).isDir() ? EACCES : ENOENT;
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return EIO;
        if (n == 0)
            break;
        if (tmp.write(buf, n) != n)
            return EIO;
    }
    if (!tmp.flush())
        return EIO;
    tmp.setPermissions(si.permissions());
    if (::rename(nativeName(tmp.fileName()).constData(), nativeName(dst).constData()) != 0)
        return errno ? errno : EIO;
    tmp.setAutoRemove(false);
    return 0;
}

// What a move or delete cannot take as its source: ENOENT when nothing is
// there, EISDIR for a folder; 0 for a file, a link or any other entry.
qint32 sourceError(const QString &src)
{
    switch (entryKind(src)) {
    case EntryKind::Missing:
        return ENOENT;
    case EntryKind::Folder:
        return EISDIR;
    default:
        return 0;
    }
}

// Removes the entry itself (a link, not what it points to); 0 or the error.
qint32 unlinkFile(const QString &path)
{
    return ::unlink(nativeName(path).constData()) == 0 ? 0 : (errno ? errno : EIO);
}

qint32 moveOneFile(const QString &src, const QString &dst)
{
    if (const qint32 rc = sourceError(src))
        return rc;
    if (QFileInfo(dst).isDir())
        return EISDIR;
    if (::rename(nativeName(src).constData(), nativeName(dst).constData()) == 0)
        return 0;
    if (errno != EXDEV)
        return errno ? errno : EIO;
    if (const qint32 rc = copyOneFile(src, dst))
        return rc;
    return unlinkFile(src);
}

qint32 deleteOneFile(const QString &src, bool toTrash)
{
    if (const qint32 rc = sourceError(src))
        return rc;
    if (toTrash)
        return QFile::moveToTrash(src) ? 0 : EIO;
    return unlinkFile(src);
}

} // namespace

bool clsLibrary::FileExists(const QString &FileName) const
{
    if (FileName.isEmpty())
        return false;
    return QFileInfo(FileName).isFile();
}

bool clsLibrary::DirExists(const QString &PathName) const
{
    if (PathName.isEmpty())
        return false;
    if (PathName.size() < 2 && PathName != u"/")
        return false;
    return QFileInfo(PathName).isDir();
}

bool clsLibrary::makeDir(const QString &strPathOrg) const
{
    static const QString badPath = QStringLiteral("パス名が正しくありません。");
    QString path = vbTrim(strPathOrg);
    if (!path.startsWith(u'/'))
        path = addPath(programFolder(), path);
    // Network file systems are not refused here: home folders are often on
    // one, and the data folder must be made there.
    if (!checkPathName(path) || path.contains(QStringLiteral("//")) || path.size() < 4) {
        putLibraryErrLog(badPath);
        return false;
    }
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype levels = path.count(u'/');
    for (qsizetype pass = 0; pass <= levels; ++pass) {
        if (DirExists(path))
            return true;
        QString level = path;
        for (;;) {
            const qsizetype cut = level.lastIndexOf(u'/');
            if (cut < 0) {
                putLibraryErrLog(badPath);
                return false;
            }
            const QString parent = cut == 0 ? QStringLiteral("/") : level.left(cut);
            if (DirExists(parent))
                break;
            level = parent;
        }
        if (!QDir().mkdir(level)) {
            putLibraryErrLog(level + QStringLiteral(": cannot create the folder"));
            return false;
        }
    }
    return DirExists(path);
}

QString clsLibrary::getFileTitle(const QString &filePath) const
{
    const qsizetype i = filePath.lastIndexOf(u'/');
    return i < 0 ? filePath : filePath.mid(i + 1);
}

QString clsLibrary::getFileExt(const QString &filePath) const
{
    const qsizetype i = filePath.lastIndexOf(u'.');
    return i < 0 ? QString() : filePath.mid(i + 1);
}

QString clsLibrary::getFileTitleEx(const QString &filePath) const
{
    const QString title = getFileTitle(filePath);
    const qsizetype i = title.lastIndexOf(u'.');
    return i < 0 ? QString() : title.left(i);
}

QString clsLibrary::getDirName(const QString &filePath) const
{
    const qsizetype i = filePath.lastIndexOf(u'/');
    if (i < 0)
        return filePath;
    return i == 0 ? QStringLiteral("/") : filePath.left(i);
}

bool clsLibrary::checkPathName(const QString &strPathName) const
{
    const QString path = vbTrim(strPathName);
    if (path.isEmpty() || Codepage::toAnsi(path).size() > 250)
        return false;
    if (!path.startsWith(u'/'))
        return false;
    static const QString refused = QStringLiteral("\\:*?\"<>|") + QChar(0);
    for (QChar c : path)
        if (refused.contains(c))
            return false;
    return true;
}

QString clsLibrary::getSPFolder(qint32 lID) const
{
    switch (lID) {
    case 26:
        return UserFolders::appDataFolder();
    case 0:
    case 16:
        return UserFolders::desktopFolder();
    case 5:
        return UserFolders::documentsFolder();
    default:
        return QString();
    }
}

QStringList clsLibrary::getFileListEx(const QString &sDir, const QString &sExts) const
{
    QStringList exts;
    for (QString part : sExts.split(u'\t')) {
        part.remove(u'*');
        if (!part.isEmpty())
            exts << upperName(part);
    }
    if (exts.isEmpty())
        return kEmptyListing;
    QStringList out;
    for (const QString &name : getFileList(sDir, QStringLiteral("*.*"))) {
        if (name.isEmpty())
            continue;
        const QString upper = upperName(name);
        for (const QString &e : exts) {
            if (upper.endsWith(e)) {
                out << name;
                break;
            }
        }
    }
    return out.isEmpty() ? kEmptyListing : out;
}

QStringList clsLibrary::getFolderListEx(const QString &sDir) const
{
    if (!DirExists(sDir))
        return kEmptyListing;
    const QStringList names = listNames(sDir, QDir::Dirs);
    return names.isEmpty() ? kEmptyListing : names;
}

void clsLibrary::GetFileCollection(const QString &sDirName, QStringList &sFileCol) const
{
    if (!DirExists(sDirName))
        return;
    QSet<QString> walked;
    collectFiles(sDirName, sFileCol, walked);
}

bool clsLibrary::checkTopFolder(const QString &sFolder) const
{
    for (QChar c : sFolder)
        if (c != u'/')
            return false;
    return true;
}

QString clsLibrary::addPath(const QString &sUpperPath, const QString &sAppPath) const
{
    if (sUpperPath.isEmpty() || sUpperPath.endsWith(u'/'))
        return sUpperPath + sAppPath;
    return sUpperPath + u'/' + sAppPath;
}

bool clsLibrary::checkFileName(const QString &strFileName, qint16 CounterMode) const
{
    const QString name = vbTrim(strFileName);
    if (name.isEmpty())
        return false;
    static const QString refused = QStringLiteral("\\/:*?\"<> |") + QChar(0);
    for (QChar c : name)
        if (refused.contains(c))
            return false;
    if (CounterMode == 1 && name.contains(QStringLiteral("FCCOUNTER"), Qt::CaseInsensitive))
        return false;
    return true;
}

bool clsLibrary::checkFileNameWithLen(const QString &strFileName, qint16 CounterMode, qint32 LenLimit) const
{
    if (!checkFileName(strFileName, CounterMode))
        return false;
    if (LenLimit == 0)
        return true;
    return Codepage::toAnsi(getFileTitle(strFileName)).size() <= LenLimit;
}

qint32 clsLibrary::getDiskFreeSP(const QString &Drv, qint32 &lngTotal, qint32 &lngFreeSize) const
{
    lngTotal = 0;
    lngFreeSize = 0;
    if (Drv.isEmpty() || !QFileInfo::exists(Drv))
        return 0;
    const QStorageInfo storage(Drv);
    if (!storage.isValid() || !storage.isReady())
        return 0;
    const qint64 cap = std::numeric_limits<qint32>::max();
    lngTotal = qint32(std::min(storage.bytesTotal() / 10000, cap));
    lngFreeSize = qint32(std::min(storage.bytesAvailable() / 10000, cap));
    return 1;
}

QString clsLibrary::getFolderSize(const QString &sFolderName, qint32 DoSeparate) const
{
    if (!DirExists(sFolderName))
        return QString();
    qint64 total = 0;
    QDirIterator it(sFolderName, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (!fi.isSymLink() && fi.isFile())
            total += fi.size();
    }
    return groupedNumber(total, DoSeparate);
}

QString clsLibrary::getFileSize(const QString &sFileName, qint32 DoSeparate) const
{
    if (!FileExists(sFileName))
        return QString();
    return groupedNumber(QFileInfo(sFileName).size(), DoSeparate);
}

QStringList clsLibrary::getFileList(const QString &sDir, const QString &sFilter) const
{
    if (!DirExists(sDir))
        return kEmptyListing;
    // "*.*" is every name here, dot or no dot, as on the system the filters
    // were written for.
    const bool all = sFilter.isEmpty() || sFilter == u"*" || sFilter == u"*.*";
    QStringList out;
    for (const QString &name : listNames(sDir, QDir::Files))
        if (all || wildMatch(name, sFilter))
            out << name;
    return out.isEmpty() ? kEmptyListing : out;
}

QStringList clsLibrary::GetFolderList(const QString &sDir) const
{
    return getFolderListEx(sDir);
}

qint32 clsLibrary::fileOperation(FileOp function, const QString &from, const QString &to) const
{
    const QStringList sources = from.split(QChar(0), Qt::SkipEmptyParts);
    const QStringList targets = to.split(QChar(0), Qt::SkipEmptyParts);
    if (sources.isEmpty())
        return ENOENT;
    const bool paired = function == FileOp::Copy || function == FileOp::Move;
    if (paired && targets.size() != sources.size())
        return EINVAL;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        qint32 rc = 0;
        switch (function) {
        case FileOp::Copy:
            rc = copyOneFile(sources.at(i), targets.at(i));
            break;
        case FileOp::Move:
            rc = moveOneFile(sources.at(i), targets.at(i));
            break;
        case FileOp::Delete:
            rc = deleteOneFile(sources.at(i), false);
            break;
        case FileOp::Trash:
            rc = deleteOneFile(sources.at(i), true);
            break;
        }
        if (rc != 0)
            return rc;
    }
    return 0;
}

qint32 clsLibrary::win32CopyFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName,
                                 qint32 lFlags) const
{
    Q_UNUSED(hwnd);
    Q_UNUSED(lFlags);
    return fileOperation(FileOp::Copy, sSrcFileName, sDstFileName);
}

qint32 clsLibrary::win32MoveFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName,
                                 qint32 lFlags) const
{
    Q_UNUSED(hwnd);
    Q_UNUSED(lFlags);
    return fileOperation(FileOp::Move, sSrcFileName, sDstFileName);
}

qint32 clsLibrary::win32DeleteFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName,
                                   qint32 lFlags) const
{
    Q_UNUSED(hwnd);
    Q_UNUSED(sDstFileName);
    Q_UNUSED(lFlags);
    return fileOperation(FileOp::Delete, sSrcFileName, QString());
}

qint32 clsLibrary::win32TrashFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName,
                                  qint32 lFlags) const
{
    Q_UNUSED(hwnd);
    Q_UNUSED(sDstFileName);
    Q_UNUSED(lFlags);
    return fileOperation(FileOp::Trash, sSrcFileName, QString());
}

qint32 clsLibrary::win32CopyFiles(QObject *hwnd, const QString &sSrcDir, const QString &sDstDir,
                                  QStringList &sFileNames, qint32 lFlags, const QString &sFilter) const
{
    Q_UNUSED(hwnd);
    Q_UNUSED(lFlags);
    if (!DirExists(sSrcDir) || !DirExists(sDstDir))
        return -1;
    if (!sFilter.isEmpty()) {
        sFileNames = getFileList(sSrcDir, sFilter);
        if (sFileNames == kEmptyListing)
            return 0;
    }
    qint32 copied = 0;
    for (const QString &name : std::as_const(sFileNames)) {
        // Only names inside the source folder: "../x" is not one of its files.
        if (!PathUtil::isPlainName(name))
            continue;
        const QString src = PathUtil::joinPath(sSrcDir, name);
        if (!FileExists(src))
            continue;
        if (copyOneFile(src, PathUtil::joinPath(sDstDir, name)) != 0)
            break;
        ++copied;
    }
    return copied;
}

QString clsLibrary::matchingPattern(const QString &myPattern, const QString &myString) const
{
    const QRegularExpression re(myPattern, QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid())
        return QString();
    QString out;
    QRegularExpressionMatchIterator it = re.globalMatch(myString);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QString::number(m.capturedStart()) + u'\t' + m.captured() + QStringLiteral("\r\n");
    }
    return out;
}

QDateTime clsLibrary::getFileStamp(const QString &sFileName) const
{
    const QFileInfo fi(sFileName);
    if (sFileName.isEmpty() || !fi.exists())
        return QDateTime();
    return fi.lastModified();
}

QDateTime clsLibrary::getDirCreateStamp(const QString &sFileName) const
{
    const QFileInfo fi(sFileName);
    if (sFileName.isEmpty() || !fi.isDir())
        return QDateTime();
    const QDateTime born = fi.birthTime();
    return born.isValid() ? born : fi.metadataChangeTime();
}

QString clsLibrary::getVolumeLabel(const QString &sDrive) const
{
    if (sDrive.isEmpty() || !QFileInfo::exists(sDrive))
        return QString();
    const QStorageInfo storage(sDrive);
    return storage.isValid() ? storage.name() : QString();
}

// =========================================================================
// Language file and text translation
// =========================================================================

namespace {

QString langFolder() { return PathUtil::joinPath(UserFolders::userDataFolder(), QStringLiteral("Lang")); }

// A name handed to clsINI with a character it refuses would leave the INI
// object on its previous file.
bool iniNameAllowed(const QString &name)
{
    return !PathUtil::holdsReservedChar(name);
}

} // namespace

void clsLibrary::setLanguageFileName(const QString &sValue) { m_sLangFile = sValue; }

QString clsLibrary::LanguageFileName() const { return m_sLangFile; }

QString clsLibrary::getDefLangFile() const { return m_sLangFile; }

QString clsLibrary::langFileName() const
{
    // The name comes from the program INI, which the user may edit: only a
    // plain name inside the Lang folder is taken.
    if (PathUtil::isPlainName(m_sLangFile) && iniNameAllowed(m_sLangFile))
        return m_sLangFile;
    return DefaultLangFile;
}

QString clsLibrary::openLangFile(clsINI &oIni) const
{
    const QString folder = langFolder();
    // A folder that could not be made is not tried again until Initialize:
    // every text of every window asks for it, and each try logs its failure.
    if (!DirExists(folder) && !m_langWriteFailed.contains(folder) && !makeDir(folder))
        m_langWriteFailed.insert(folder);
    const QString path = PathUtil::resolveNoCase(folder, langFileName());
    oIni.setIniPath(folder);
    oIni.setIniFileName(QFileInfo(path).fileName());
    return path;
}

QString clsLibrary::tranStr(const QString &strVal)
{
    if (strVal.isEmpty())
        return QString();
    clsINI oIni;
    const QString file = openLangFile(oIni);
    oIni.setErrorLogObj(&gLog());
    QString key = QStringLiteral("Key") + strVal;
    key.replace(u' ', u'_');
    // A language file that cannot be read or written logs that once, not
    // once per text: every window looks up dozens.
    if (m_langWriteFailed.contains(file))
        oIni.setErrorLogObj(nullptr);
    const QString section = QStringLiteral("Language");
    QString value = oIni.getIniData(section, key, strVal, true);
    // The written-back default of getIniData, done here to see it fail.
    if (value == strVal) {
        if (oIni.putIniData(section, key, strVal))
            m_langWriteFailed.remove(file);
        else
            m_langWriteFailed.insert(file);
    }
    value.replace(QLatin1String("vbCrLf"), QLatin1String("\r\n"));
    return value;
}

// =========================================================================
// Program settings and library start-up
// =========================================================================

const QList<clsLibrary::ProgramIniKey> &clsLibrary::programIniKeys()
{
    static const QList<ProgramIniKey> keys = [] {
        QList<ProgramIniKey> k = {
            {"SYSTEM", "Version", "", true},
            {"SYSTEM", "LangFileName", "JP.txt", true},
            {"SYSTEM", "COMMAND", " ", true},
            {"SYSTEM", "SplashTimer(mSec)", "3300", true},
            {"COMM", "LastCOMIndex", "0", true},
            {"COMM", "CommTimeOut(mSec)", "1000", true},
            {"COMM", "Retry", "3", true},
            {"COMM", "Settings", "19200,E,7,1", true},
            {"DATA", "LastSettingData", "", false},
            {"DATA", "LastExportData", "", false},
        };
        for (const char *section : {"ExcelConfigNormal", "ExcelConfigSimple", "ExcelConfigCompatibility"})
            for (const char *key : {"BaseExcelName", "SheatName", "StartRow", "StartCol", "MaxRow", "MaxCol"})
                k.append({section, key, "", false});
        return k;
    }();
    return keys;
}

void clsLibrary::Initialize()
{
    m_CustomColors = QList<quint32>(16, 16777215u);
    initDateFormat();
    initNumTimeSeparator();
    initLocaleID();
    m_sLangFile = DefaultLangFile;
    m_MsgQueue = QList<WindowMessage>();
    m_langWriteFailed.clear();
}

namespace {

// Keys of the program INI that only this program reads: their values are
// stored in LosslessText's form, so a path with characters cp932 lacks comes
// back as it went in. Other values (and other programs' keys) keep the
// "?" stand-in of the code page.
bool keepsEveryCharacter(const QString &sSection, const QString &sKey)
{
    static const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("SYSTEM"), QStringLiteral("COMMAND")},
        {QStringLiteral("DATA"), QStringLiteral("LastSettingData")},
        {QStringLiteral("DATA"), QStringLiteral("LastExportData")},
    };
    for (const auto &k : keys)
        if (sSection.compare(k.first, Qt::CaseInsensitive) == 0 && sKey.compare(k.second, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Room for a whole path in its stored form (up to 4096 bytes, some of them
// written as three-byte escapes); the INI object's 511 would cut it.
constexpr qint32 kPathBuffer = 16384;

} // namespace

QString clsLibrary::loadINIParam(const QString &sSection, const QString &sKey, const QString &sDefData,
                                 const QString &sFileName, bool bReadOnly)
{
    clsINI oIni;
    if (sFileName.isEmpty() && keepsEveryCharacter(sSection, sKey)) {
        oIni.setBufferSize(kPathBuffer);
        const QString stored = oIni.getIniData(sSection, sKey, QString(), true);
        const QString value = stored.isEmpty() ? sDefData : LosslessText::decode(stored);
        if (value == sDefData && !bReadOnly)
            oIni.putIniData(sSection, sKey, LosslessText::encode(sDefData));
        return value;
    }
    if (!sFileName.isEmpty()) {
        // Folder and name from the absolute path: a bare name is a file of
        // the current folder, never a folder of that name.
        const QFileInfo fi(sFileName);
        const QString name = fi.fileName();
        if (name.isEmpty() || !iniNameAllowed(name))
            return sDefData;
        oIni.setIniPath(fi.absolutePath());
        oIni.setIniFileName(name);
        // The INI object keeps its previous folder or name when it refuses
        // one; reading the program INI in place of the named file would be
        // the wrong file, and with bReadOnly false it would be written.
        if (oIni.IniFileName() != name || QDir::cleanPath(oIni.IniPath()) != QDir::cleanPath(fi.absolutePath()))
            return sDefData;
    }
    return oIni.getIniData(sSection, sKey, sDefData, bReadOnly);
}

bool clsLibrary::saveINIParam(const QString &sSection, const QString &sKey, const QString &sData)
{
    clsINI oIni;
    return oIni.putIniData(sSection, sKey, keepsEveryCharacter(sSection, sKey) ? LosslessText::encode(sData) : sData);
}

QString clsLibrary::getIniFilePath(const QString &IniFolderName, bool bAppData) const
{
    QString path = bAppData ? PathUtil::joinPath(getSPFolder(26), programName()) : UserFolders::userDataFolder();
    if (!IniFolderName.isEmpty())
        path = PathUtil::joinPath(path, IniFolderName);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (!DirExists(path))
        makeDir(path);
    return path;
}

QString clsLibrary::getIniFileName(const QString &sKey) const
{
    Q_UNUSED(sKey);
    return programName() + QStringLiteral(".ini");
}

qint32 clsLibrary::getColorTableUbound() const { return qint32(ColorNames::displayTable().size()) - 1; }

bool clsLibrary::getColorTable(qint32 No, QString &sVBColor, QString &sColorComment) const
{
    const QList<ColorNames::Entry> &t = ColorNames::displayTable();
    if (No < 0 || No >= t.size())
        return false;
    sVBColor = t[No].name;
    sColorComment = t[No].comment;
    return false;
}

QList<quint32> clsLibrary::CustomColors() const { return m_CustomColors; }

void clsLibrary::setCustomColors(const QList<quint32> &colors)
{
    for (qsizetype i = 0; i < m_CustomColors.size() && i < colors.size(); ++i)
        m_CustomColors[i] = colors[i];
}

// =========================================================================
// Window messages, process and system helpers
// =========================================================================

qint32 clsLibrary::ColorVal(qint32 exColor) const { return exColor; }

qint32 clsLibrary::MouseIcoVal(qint32 exIco) const { return exIco; }

quint32 clsLibrary::win32GetTickCount() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    return quint32(ms);
}

void clsLibrary::win32Sleep(qint32 lMSec) const
{
    if (lMSec <= 0)
        return;
    if (QAbstractEventDispatcher::instance(QThread::currentThread())) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(lMSec);
        loop.exec();
    } else {
        QThread::msleep(ulong(lMSec));
    }
}

bool clsLibrary::IsIDE() const { return false; }

quint32 clsLibrary::getStopWatch()
{
    const quint32 now = win32GetTickCount();
    const quint32 elapsed = m_StopWatchSet ? quint32(now - m_StopWatchMark) : 0u;
    m_StopWatchSet = true;
    m_StopWatchMark = now;
    return elapsed;
}

void clsLibrary::setLogs(clsLog *objErrLog, clsLog *objTrcLog)
{
    m_objErrLog = objErrLog;
    m_objTrcLog = objTrcLog;
}

void clsLibrary::hookWindow(QObject *hwnd)
{
    if (!m_Hook)
        m_Hook = std::make_unique<WindowHook>(
            [this](qint32 uMsg, qint32 wParam, qint32 lParam) { pushWMsg(uMsg, wParam, lParam); });
    if (!m_Hook->target())
        m_Hook->attach(hwnd);
    if (!m_MsgQueue)
        m_MsgQueue = QList<WindowMessage>();
}

void clsLibrary::unhookWindow(QObject *hwnd)
{
    if (m_Hook && (m_Hook->target() == hwnd || !m_Hook->target()))
        m_Hook->detach();
    m_MsgQueue.reset();
}

void clsLibrary::pushWMsg(qint32 lUMsg, qint32 wParam, qint32 lParam)
{
    if (!m_MsgQueue)
        return;
    const qint32 serial = qint32(m_MsgQueue->size()) + m_MsgTaken + 1;
    m_MsgQueue->append({serial, lUMsg, wParam, lParam});
    putLibraryTrcLog(QStringLiteral("[WindowMessageRecieve]No:%1uMsg:%2wParam:%3lParam:%4")
                         .arg(serial)
                         .arg(lUMsg)
                         .arg(wParam)
                         .arg(lParam));
}

qint32 clsLibrary::pullWMsg(qint32 &lUMsg, qint32 &wParam, qint32 &lParam)
{
    if (!m_MsgQueue || m_MsgQueue->isEmpty())
        return 0;
    ++m_MsgTaken;
    const WindowMessage m = m_MsgQueue->takeFirst();
    lUMsg = m.uMsg;
    wParam = m.wParam;
    lParam = m.lParam;
    return m.serial;
}

qint64 clsLibrary::shellEx(QObject *hwnd, const QString &FileName) const
{
    Q_UNUSED(hwnd);
    if (FileName.isEmpty())
        return 0;
    // An absolute path can never be read by the opener as one of its
    // options, whatever the name begins with.
    const QString file = QFileInfo(FileName).absoluteFilePath();
    qint64 pid = 0;
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {file}, QString(), &pid))
        return 0;
    return pid;
}

namespace {

// A process that has ended but is not yet reaped still answers kill(pid, 0);
// its state letter in /proc tells.
bool processRunning(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == EPERM;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return true;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

} // namespace

qint32 clsLibrary::win32WaitForSingleObject(qint64 lHandle, qint32 lTimeOut) const
{
    constexpr qint32 Signalled = 0, TimedOut = 258, Failed = -1;
    if (lHandle <= 0 || lHandle > std::numeric_limits<pid_t>::max())
        return Failed;
    const pid_t pid = pid_t(lHandle);
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return Failed;
    QElapsedTimer t;
    t.start();
    const qint64 limit = qMax(0, lTimeOut);
    for (;;) {
        if (!processRunning(pid))
            return Signalled;
        const qint64 left = limit - t.elapsed();
        if (left <= 0)
            return TimedOut;
        QThread::msleep(ulong(qMin<qint64>(left, 5)));
    }
}

// =========================================================================
// Colour names and values
// =========================================================================

quint32 clsLibrary::StrToColor(const QString &sColor, quint32 lColor) const
{
    const QString text = vbTrim(sColor);
    if (text.startsWith(QLatin1String("vb")))
        return toCOLOEREF(selectVbColor(text, lColor));

    double number = 0;
    const bool isWord = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    if (!isWord && readNumberText(text, number)) {
        double whole = 0;
        if (!wholeInRange(number, -2147483648.0, 2147483647.0, whole))
            return lColor;
        return quint32(qint32(whole));
    }
    if (text.startsWith(QLatin1String("&h")))
        return lColor;
    if (text.startsWith(QLatin1String("RGB"))) {
        const QStringList parts = text.split(u'.');
        if (parts.size() < 4)
            return lColor;
        const qint64 r = toInteger(parts[1], 0), g = toInteger(parts[2], 0), b = toInteger(parts[3], 0);
        const qint64 sum = r + 256 * g + 65536 * b;
        if (sum < std::numeric_limits<qint32>::min() || sum > std::numeric_limits<qint32>::max())
            return lColor;
        return quint32(qint32(sum));
    }
    return 0;
}

quint32 clsLibrary::selectVbColor(const QString &sVBColor, quint32 sDefColor) const
{
    return ColorNames::valueOf(sVBColor).value_or(sDefColor);
}

quint32 clsLibrary::toCOLOEREF(quint32 clr) const
{
    const quint32 high = clr >> 24;
    if (high == 0)
        return clr;
    if (high != 0x80 || (clr & 0x00FFFFFFu) >= quint32(ColorNames::SystemCount))
        return 0;
    const int index = int(clr & 0xFFu);
    quint32 value = 0;
    if (m_SystemColors && m_SystemColors->systemColor(index, value))
        return value & 0x00FFFFFFu;
    return ColorNames::defaultSystemColor(index);
}

QString clsLibrary::ColorToStr(quint32 lColor, const QString &sDefColor) const
{
    Q_UNUSED(sDefColor);
    const QString name = ColorNames::plainName(lColor);
    if (!name.isEmpty())
        return name;
    return QStringLiteral("&h") + QString::number(lColor, 16).toUpper();
}

void clsLibrary::setSystemColorSource(const SystemColorSource *source) { m_SystemColors = source; }

// =========================================================================
// Library error and trace messages
// =========================================================================

void clsLibrary::putLibraryErrLog(const QString &msg) const
{
    if (m_objErrLog)
        m_objErrLog->LogWrite(QStringLiteral("[LibraryError]") + msg);
}

void clsLibrary::putLibraryTrcLog(const QString &msg) const
{
    if (m_objTrcLog)
        m_objTrcLog->LogWrite(QStringLiteral("[LibraryTrace]") + msg);
}
