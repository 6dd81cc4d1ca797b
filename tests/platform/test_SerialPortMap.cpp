#include "platform/serial/PortMap.h"

#include <gtest/gtest.h>

namespace {

TEST(SerialPortMap, SortsUsbThenAcmThenBuiltInInNumericOrder)
{
    const QStringList found = {"/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB10", "/dev/ttyS0", "/dev/ttyAMA0",
                               "/dev/ttyUSB2", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB2"};
    const QStringList want = {"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyS0",
                              "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyAMA0"};
    EXPECT_EQ(PortMap::sortDevices(found), want);
}

TEST(SerialPortMap, OverrideThenDiscoveredThenFallback)
{
    const QStringList devices = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM3"};
    const PortMap map(
        [](int n) -> QString {
            switch (n) {
            case 2: return "/tmp/kv4d-link";
            case 5: return " ttyUSB7 ";
            case 6: return "   ";
            default: return QString();
            }
        },
        [&] { return devices; });
    struct { int n; const char *want; } cases[] = {
        {1, "/dev/ttyUSB0"},   // first found, in sorted order
        {2, "/tmp/kv4d-link"}, // override wins over a found device
        {3, "/dev/ttyS0"},
        {4, "/dev/ttyS3"},     // nothing found for 4: the built-in name
        {5, "/dev/ttyUSB7"},   // a bare name lives in /dev
        {6, "/dev/ttyS5"},     // a blank override is no override
        {16, "/dev/ttyS15"},
        {0, ""},
        {17, ""},
        {-1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(map.devicePath(c.n), QString::fromLatin1(c.want)) << "COM" << c.n;
}

TEST(SerialPortMap, WithoutOverrideOrDevicesFallsBackToBuiltInNames)
{
    const PortMap map({}, [] { return QStringList(); });
    EXPECT_EQ(map.devicePath(1), "/dev/ttyS0");
    EXPECT_EQ(map.devicePath(9), "/dev/ttyS8");
}

TEST(SerialPortMap, MachineDiscoveryGivesPaths)
{
    for (const QString &p : PortMap::systemDevices())
        EXPECT_TRUE(p.startsWith('/')) << p.toStdString();
    // Whatever this machine has, COM1 maps to some device path.
    EXPECT_TRUE(PortMap().devicePath(1).startsWith("/dev/"));
}

} // namespace
