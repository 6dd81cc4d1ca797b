#pragma once
// Which device a port number COM1..COM16 means on this machine.
//
// In order: the caller's override for that number (the serial link reads
// it from its settings), else the n-th serial device found on the machine
// (ttyUSB*, then ttyACM*, then ttyS*, then any other, each group in
// numeric order), else /dev/ttyS(n-1).
#include <QString>
#include <QStringList>
#include <functional>

class PortMap
{
public:
    static constexpr int FirstPort = 1;
    static constexpr int LastPort = 16;

    // The override for port n: a device path, or a bare device name taken
    // to be in /dev ("ttyUSB0"); the empty text when there is none.
    using Override = std::function<QString(int n)>;
    // The serial devices present, as paths in any order.
    using Discovery = std::function<QStringList()>;

    // Without a discovery function the machine's own devices are listed.
    explicit PortMap(Override override = {}, Discovery discovery = {});

    // The device path for port n; the empty text for n outside 1..16.
    QString devicePath(int n) const;

    // Device paths in the order ports are given out (see above).
    static QStringList sortDevices(const QStringList &paths);
    // The serial devices this machine reports, as paths, unsorted.
    static QStringList systemDevices();

private:
    Override m_override;
    Discovery m_discovery;
};
