#include "SerialPortList.h"

#include "library/clsINI.h"
#include "platform/serial/PortMap.h"

namespace {

// The link reads the same key, read-only: the overrides are the user's.
QString overrideOf(int n)
{
    clsINI ini;
    return ini.getIniData(QStringLiteral("COMM"), QStringLiteral("Port%1").arg(n), QString(), true);
}

} // namespace

QString SerialPortList::devicePath(int n) { return PortMap(overrideOf).devicePath(n); }

QStringList SerialPortList::entries()
{
    // The machine's devices are listed once for all sixteen entries.
    const QStringList found = PortMap::systemDevices();
    const PortMap map(overrideOf, [&found] { return found; });
    QStringList out;
    for (int n = 1; n <= kPorts; ++n)
        out << QStringLiteral("COM%1 (%2)").arg(n).arg(map.devicePath(n));
    return out;
}
