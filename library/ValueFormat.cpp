#include "ValueFormat.h"

#include "NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

const ValueFormat::Separators ValueFormat::kPlainSeparators{u'.', u'/', u':'};

// The plain text of a value, as Basic writes one: "True"/"False", numbers in
// their shortest form with ".".
QString ValueFormat::plainText(const QVariant &v)
{
    const int type = v.typeId();
    if (type == QMetaType::UnknownType)
        return QString();
    if (type == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (NumberText::isWholeType(type))
        return (type == QMetaType::ULongLong || type == QMetaType::ULong) ? QString::number(v.toULongLong())
                                                                            : QString::number(v.toLongLong());
    if (type == QMetaType::Float)
        return NumberText::shortest(v.toFloat());
    if (type == QMetaType::Double)
        return NumberText::shortest(v.toDouble());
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

namespace {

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

} // namespace

QString ValueFormat::formatNumber(double value, const QString &fmt, const Separators &seps)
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

QString ValueFormat::formatDate(const QDate &date, const QTime &time, const QString &fmt, const Separators &seps)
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

QString ValueFormat::format(const QVariant &v, const QString &fmt, const Separators &seps)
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
    if (type == QMetaType::UnknownType || type == QMetaType::Bool || NumberText::isWholeType(type)
        || NumberText::isFloatType(type) || type == QMetaType::QString || type == QMetaType::QChar) {
        double d = 0;
        if (NumberText::fromVariant(v, d))
            return formatNumber(d, fmt, seps);
    }
    return plainText(v);
}

QString ValueFormat::rightAligned(const QString &s, qint32 width)
{
    return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

QString ValueFormat::blanks(qint32 n)
{
    return n > 0 ? QString(n, u' ') : QString();
}


void ValueFormat::userDateFormats(QString &separator, QString &longFmt, QString &shortFmt)
{
    // The user's default locale; quoted parts of its pattern are not fields.
    QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    pattern.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    separator = QStringLiteral("/");
    for (QChar c : pattern) {
        if (!c.isLetter()) {
            separator = QString(c);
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
    static const char *const longOrders[3] = {"MM/DD/YYYY", "DD/MM/YYYY", "YYYY/MM/DD"};
    static const char *const shortOrders[3] = {"MM/DD/YY", "DD/MM/YY", "YY/MM/DD"};
    longFmt = QLatin1String(longOrders[order]);
    shortFmt = QLatin1String(shortOrders[order]);
}

void ValueFormat::userSeparators(QString &decimalPointCode, QString &timeSeparatorCode)
{
    const QLocale loc = QLocale::system();
    const QString number = loc.toString(59.4, 'f', 1);
    decimalPointCode = QString::number(number.size() > 2 ? number.at(2).unicode() : u'.');
    const QString time = loc.toString(QTime(12, 34, 56), QLocale::ShortFormat);
    timeSeparatorCode = QString::number(time.size() > 2 ? time.at(2).unicode() : u':');
}

qint32 ValueFormat::userPrimaryLanguage()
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
    return primary;
}

QString ValueFormat::formatRealNum(const QVariant &realNum, qint32 IntCount, qint32 SigDigit, qint32 DecFractCount)
{
    const int type = realNum.typeId();
    const qint32 w = std::max(SigDigit, DecFractCount);
    if (NumberText::isWholeType(type) || (NumberText::isFloatType(type) && SigDigit <= 0))
        return rightAligned(format(realNum, QStringLiteral("#0"), kPlainSeparators), IntCount) + blanks(w + 1);
    if (NumberText::isFloatType(type)) {
        const QString fmt = QStringLiteral("#0.") + QString(SigDigit, u'0');
        return rightAligned(format(realNum, fmt, kPlainSeparators) + blanks(w - SigDigit), IntCount + w + 1);
    }
    return QString();
}

QDateTime ValueFormat::NowEx(qint32 &lMSec)
{
    QDateTime now = QDateTime::currentDateTime();
    lMSec = now.time().msec();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString ValueFormat::formatNowEx(const QString &sFmt, const QString &sQuort1, const QString &sQuort2)
{
    qint32 ms = 0;
    const QDateTime now = NowEx(ms);
    QString stamp = format(now, sFmt, kPlainSeparators);
    // Only the formatted time carries the millisecond marks: a "b" in the
    // texts around it ("[debug]") is the caller's own.
    stamp.replace(QStringLiteral("bbb"), NumberText::get0FillStr(ms, 3, false));
    stamp.replace(QStringLiteral("b"), QString::number(ms));
    return sQuort1 + stamp + sQuort2;
}

QString ValueFormat::toCtrStr(const QString &sCtrlStr)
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

QString ValueFormat::getDataToken(const QString &sData, const QString &sTokenCh)
{
    if (sData.size() < 2)
        return sData;
    if (sTokenCh.isEmpty())
        return sData.mid(1);
    const qsizetype i = sData.indexOf(sTokenCh, 0, Qt::CaseSensitive);
    return i < 0 ? sData : sData.mid(i + sTokenCh.size());
}

QString ValueFormat::getKeyToken(const QString &sData, const QString &sTokenCh)
{
    if (sData.size() < 2)
        return sData;
    if (sTokenCh.isEmpty())
        return QString();
    const qsizetype i = sData.indexOf(sTokenCh, 0, Qt::CaseSensitive);
    return i < 0 ? sData : sData.left(i);
}

QString ValueFormat::getCommandLine(const QString &strC, const QString &strP, qint16 UcaseFlag)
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

QString ValueFormat::matchingPattern(const QString &myPattern, const QString &myString)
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
