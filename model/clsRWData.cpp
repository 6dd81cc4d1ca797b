#include "clsRWData.h"

#include "mdlRegister.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"

QString clsRWData::GetDeviceLabel() const
{
    if (DevNo == 0)
        return QString();
    return gLib().get0FillStr(DevNo, 2) + u'/' + GetDeviceName();
}

QString clsRWData::GetDeviceName() const
{
    return DevName.size() < 3 ? QString() : DevName.mid(3);
}

QString clsRWData::DAddress() const
{
    qint32 v = 0;
    return readWholeNumber(mDAddress, v) ? formatAddress(gDataRegKind, v) : QString();
}

void clsRWData::setDAddress(const QString &sValue)
{
    qint32 current = 0;
    if (!readWholeNumber(mDAddress, current))
        return;
    mDAddress = QString::number(parseAddress(gDataRegKind, sValue, current));
}
