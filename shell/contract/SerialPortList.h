#pragma once
// The serial ports the screens offer: COM1..COM16, each entry showing the
// device it stands for on this machine, the way the serial link maps it
// (program INI COMM/"Port" & n when set, else the n-th serial device found,
// else /dev/ttyS(n-1)).
#include <QString>
#include <QStringList>

class SerialPortList
{
public:
    static constexpr int kPorts = 16;

    // The device path of port n (1..16); "" outside.
    static QString devicePath(int n);
    // "COM" & n & " (" & device & ")" for n = 1..16, list index n - 1.
    static QStringList entries();
};
