#include "Codepage.h"

#include <cerrno>
#include <iconv.h>

namespace {

// iconv descriptors are costly to open; keep one per direction and thread.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts in; on an unconvertible or cut-off sequence emits "?" and
    // skips `skip(ptr, left)` input bytes, then goes on.
    template <typename Skip>
    QByteArray run(const QByteArray &in, Skip skip)
    {
        QByteArray out;
        out.resize(in.size() * 2 + 16);
        char *src = const_cast<char *>(in.constData());
        size_t srcLeft = size_t(in.size());
        char *dst = out.data();
        size_t dstLeft = size_t(out.size());
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            if (r != size_t(-1))
                break;
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
                continue;
            }
            // EILSEQ or EINVAL: replace the sequence and go on.
            if (dstLeft < 1) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
            }
            *dst++ = '?';
            --dstLeft;
            size_t n = skip(src, srcLeft);
            src += n;
            srcLeft -= n;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(dst - out.data());
        return out;
    }

private:
    iconv_t m_cd;
};

Converter &encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter &decoder()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

bool isAscii(const QByteArray &b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Length of the UTF-8 sequence starting at p (at least 1, at most left).
size_t utf8Length(const char *p, size_t left)
{
    const auto c = static_cast<unsigned char>(*p);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return n > left ? left : n;
}

} // namespace

QString Codepage::normalise(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        switch (c.unicode()) {
        case 0x301C: c = QChar(0xFF5E); break; // wave dash → fullwidth tilde
        case 0x2212: c = QChar(0xFF0D); break; // minus sign → fullwidth hyphen-minus
        case 0x2016: c = QChar(0x2225); break; // double vertical line → parallel to
        case 0x00AC: c = QChar(0xFFE2); break; // not sign → fullwidth not sign
        case 0x00A2: c = QChar(0xFFE0); break; // cent sign
        case 0x00A3: c = QChar(0xFFE1); break; // pound sign
        case 0x2014: c = QChar(0x2015); break; // em dash → horizontal bar
        default: break;
        }
    }
    return s;
}

QByteArray Codepage::toAnsi(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    Converter &c = encoder();
    const QByteArray utf8 = normalise(text).toUtf8();
    if (!c.valid())
        return utf8;
    return c.run(utf8, utf8Length);
}

QString Codepage::fromAnsi(const QByteArray &bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    Converter &c = decoder();
    if (!c.valid())
        return QString::fromLatin1(bytes);
    // A bad lead byte skips itself only, so the next character survives.
    return QString::fromUtf8(c.run(bytes, [](const char *, size_t) { return size_t(1); }));
}
