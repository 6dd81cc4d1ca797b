#include "model/clsComm.h"

#include "platform/TrimText.h"

#include <algorithm>

namespace {

const char kHex[] = "0123456789ABCDEF";

} // namespace

clsComm::clsComm()
    : vbAck(1, '\x06')
    , vbNak(1, '\x15')
    , vbEnq(1, '\x05')
    , vbStx(1, '\x02')
    , vbEtx(1, '\x03')
    , vbNul(1, '\0')
{
}

QByteArray clsComm::ToLogStr(const QByteArray &sLog) const
{
    // One pass: no tag holds a control character, so this is the same as
    // replacing each kind in turn, without a copy of the frame per kind.
    const auto tag = [](char c) -> const char * {
        switch (c) {
        case '\x06': return "[ACK]";
        case '\x05': return "[ENQ]";
        case '\x03': return "[ETX]";
        case '\x15': return "[NAK]";
        case '\x02': return "[STX]";
        case '\0': return "[NUL]";
        case '\r': return "[CR]";
        case '\n': return "[LF]";
        default: return nullptr;
        }
    };
    QByteArray s;
    s.reserve(sLog.size() + 24);
    for (const char c : sLog) {
        if (const char *t = tag(c))
            s.append(t);
        else
            s.append(c);
    }
    return s;
}

QByteArray clsComm::PadNum(qint32 lData, qint32 Pad) const
{
    if (Pad <= 0)
        return QByteArray();
    const QByteArray s = "0000" + QByteArray::number(lData);
    return s.right(Pad);
}

QByteArray clsComm::AddBccStr(const QByteArray &strData) const
{
    // Unsigned bytes, wrapping: only the low 8 bits of the sum count.
    quint32 sum = 0;
    for (qsizetype i = 1; i < strData.size(); ++i)
        sum += static_cast<unsigned char>(strData.at(i));
    const unsigned b = sum & 0xFFu;
    QByteArray out = strData;
    out.append(kHex[b & 0x0F]);
    out.append(kHex[(b >> 4) & 0x0F]);
    out.append("\r\n");
    return out;
}

bool clsComm::CheckBCC(const QByteArray &sMsg) const
{
    const qsizetype etx = sMsg.indexOf('\x03');
    const QByteArray head = etx < 0 ? QByteArray() : sMsg.left(etx + 1);
    return AddBccStr(head) == sMsg;
}

void clsComm::CleanRespArray(QList<QByteArray> &elements) const
{
    // STX, ETX, ENQ, CR and LF taken out, spaces trimmed. Taking each kind
    // out and trimming after each gives the same as taking all out and
    // trimming once: taking characters out never puts a trimmed space
    // inside. Most fields hold none of them and are left as they are.
    const char stx = vbStx.at(0), etx = vbEtx.at(0), enq = vbEnq.at(0);
    const auto mark = [=](char c) { return c == stx || c == etx || c == enq || c == '\r' || c == '\n'; };
    for (QByteArray &e : elements) {
        if (std::any_of(e.cbegin(), e.cend(), mark))
            e.removeIf(mark);
        e = TrimText::spaces(e);
    }
}
