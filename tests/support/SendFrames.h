#pragma once
// The frames a send of a configuration carries, in the order the device
// must get them, built by the settings object's own builders: the one
// expectation the send screen, the settings tests and the device tests
// all hold a send to.
#include "model/clsCommonData.h"

#include <QByteArray>
#include <QList>

namespace testsupport {

inline QList<QByteArray> sendFrames(const clsCommonData &d)
{
    constexpr qint32 simple = 1;
    constexpr qint32 compatible = 2;
    QList<QByteArray> out{d.MakeCMDConnect(), d.MakeSetModeWrite(), d.MakeCMDCommonWrite()};
    const qint32 count = d.DeviceCount().toInt();
    for (qint32 i = 1; i <= count; ++i)
        out << d.MakeCMDDeviceWrite(i);
    if (d.DeviceMode() == simple) {
        for (qint32 i = 1; i <= d.lMaxRWRegista; ++i)
            out << d.MakeCMDSimple(0, i);
        for (qint32 i = 1; i <= d.lMaxRWRegista; ++i)
            out << d.MakeCMDSimple(1, i);
    }
    if (d.DeviceMode() != compatible)
        out << d.MakeCMDProCon();
    if (d.DeviceMode() == simple)
        out << d.MakeCMDCompCode();
    out << d.MakeCMDDisConnect();
    return out;
}

} // namespace testsupport
