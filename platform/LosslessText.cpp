#include "LosslessText.h"

#include "Codepage.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

const QLatin1String kMark("*utf8*");

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// True when the code point at s[i..i+len) survives cp932 as it is.
bool charFits(const QString &s, qsizetype i, qsizetype len)
{
    const QChar c = s.at(i);
    if (len == 1 && c.unicode() < 0x80)
        return true;
    const QString one = s.mid(i, len);
    return Codepage::fromAnsi(Codepage::toAnsi(one)) == one;
}

qsizetype charLength(const QString &s, qsizetype i)
{
    return (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

bool LosslessText::fitsCp932(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = charLength(text, i);
        if (!charFits(text, i, len))
            return false;
        i += len;
    }
    return true;
}

QString LosslessText::encode(const QString &text)
{
    // Blanks at the ends matter only to a text that is not blank: the empty
    // command is stored as " " on purpose.
    const bool blankEnds = !text.trimmed().isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
    if (!blankEnds && !text.startsWith(kMark) && fitsCp932(text))
        return text;
    QString out = kMark;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = charLength(text, i);
        const bool atEnd = i == 0 || i + len == text.size();
        const QChar c = text.at(i);
        if (c == u'%' || (atEnd && isBlank(c)) || !charFits(text, i, len)) {
            for (const char b : text.mid(i, len).toUtf8())
                out += QStringLiteral("%%1").arg(uint(uchar(b)), 2, 16, QChar(u'0')).toUpper();
        } else {
            out += text.mid(i, len);
        }
        i += len;
    }
    return out;
}

QString LosslessText::decode(const QString &stored)
{
    if (!stored.startsWith(kMark))
        return stored;
    QString out;
    QByteArray bytes; // a run of escaped bytes, decoded as one
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const auto flush = [&]() {
        if (bytes.isEmpty())
            return true;
        out += utf8.decode(bytes);
        bytes.clear();
        return !utf8.hasError();
    };
    for (qsizetype i = kMark.size(); i < stored.size(); ++i) {
        if (stored.at(i) != u'%') {
            if (!flush())
                return stored;
            out += stored.at(i);
            continue;
        }
        if (i + 2 >= stored.size())
            return stored;
        const int hi = hexValue(stored.at(i + 1)), lo = hexValue(stored.at(i + 2));
        if (hi < 0 || lo < 0)
            return stored;
        bytes += char(hi * 16 + lo);
        i += 2;
    }
    if (!flush())
        return stored;
    // Only what encode would have marked is a marked form.
    if (encode(out) != stored)
        return stored;
    return out;
}
