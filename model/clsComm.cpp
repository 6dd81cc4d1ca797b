#include "model/clsComm.h"

#include "platform/TrimText.h"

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
    QByteArray s = sLog;
    s.replace(vbAck, "[ACK]");
    s.replace(vbEnq, "[ENQ]");
    s.replace(vbEtx, "[ETX]");
    s.replace(vbNak, "[NAK]");
    s.replace(vbStx, "[STX]");
    s.replace(vbNul, "[NUL]");
    s.replace("\r", "[CR]");
    s.replace("\n", "[LF]");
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
    const QByteArray strip[] = {vbStx, vbEtx, vbEnq, QByteArray("\r"), QByteArray("\n")};
    for (QByteArray &e : elements) {
        for (const QByteArray &c : strip) {
            e.replace(c, QByteArray());
            e = TrimText::spaces(e);
        }
    }
}
