#include "mdlRegister.h"

#include "PlcMaker.h"

#include "library/RegisterKind.h"
#include "library/clsLibrary.h"

#include <algorithm>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString formatAddress(qint32 isHex, qint32 lValue)
{
    if (isHex == RegisterKind::Hex)
        return QString::number(quint32(lValue), 16).toUpper();
    return QString::number(lValue);
}

qint32 parseAddress(qint32 isHex, const QString &sValue, qint32 defVal)
{
    if (isHex != RegisterKind::Hex)
        return gLib().ToLong(sValue, defVal);
    // Only bare digits: the library's "&H" reading would also take a sign,
    // a second prefix or text after the digits once the prefix is added.
    const QString digits = sValue.trimmed();
    if (digits.isEmpty() || digits.size() > 8)
        return defVal;
    for (QChar c : digits)
        if (!isHexDigit(c))
            return defVal;
    return gLib().ToLong(QStringLiteral("&H") + digits, defVal);
}

QString normalizeAddress(qint32 isHex, const QString &sValue, qint32 defVal)
{
    const qint32 v = std::clamp(parseAddress(isHex, sValue, defVal), qint32(0), kMaxRegAddress);
    return formatAddress(isHex, v);
}

QString getRegLabel(qint32 lPLC, qint32 lRegKind)
{
    if (lPLC != PlcMaker::Mitsubishi)
        return QStringLiteral("D");
    if (lRegKind == RegisterKind::Decimal)
        return QStringLiteral("D");
    if (lRegKind == RegisterKind::Hex)
        return QStringLiteral("W");
    return QString();
}

QString getRegText(qint32 lPLC, qint32 lRegKind, qint32 lAddress)
{
    return getRegLabel(lPLC, lRegKind) + formatAddress(lRegKind, lAddress);
}

QString getRegBitText(qint32 lPLC, qint32 lRegKind, qint32 lAddress, qint32 lBit)
{
    return getRegText(lPLC, lRegKind, lAddress) + u'.' + QString::number(lBit);
}

bool readWholeNumber(const QString &sText, qint32 &lValue)
{
    // The conversion never fails outward; two different fallbacks tell a
    // number from a text that is none.
    const qint32 a = gLib().ToLong(sText, 0);
    const qint32 b = gLib().ToLong(sText, -1);
    if (a != b)
        return false;
    lValue = a;
    return true;
}
