#pragma once
// What the transfer screens' Qt tests share on top of TransferFixture: the
// fresh install, the device on a pseudo-terminal as COM1, and one test row
// per mode.
#include "Kv4dSim.h"
#include "TransferFixture.h"

#include <QString>
#include <QtTest>
#include <memory>

namespace transfertest {

// The program's globals reset, then a new private home with a fresh install
// in `home`; false when the install could not be made.
inline bool freshInstall(std::unique_ptr<TempHome> &home)
{
    resetGlobals();
    home = std::make_unique<TempHome>();
    return installData(*home);
}

// One row per mode, in a column "mode".
inline void addModeRows()
{
    QTest::addColumn<qint32>("mode");
    QTest::newRow("Normal") << kNormal;
    QTest::newRow("Simple R/W") << kSimple;
    QTest::newRow("Compatible") << kCompatible;
}

// Starts the device on a pseudo-terminal and makes it COM1 in the program
// INI, with a short reply timeout and three tries; false (why says why)
// when it cannot start.
inline bool startDeviceAsCom1(Kv4dSim &sim, QString *why)
{
    if (!sim.start(why))
        return false;
    setComm("Port1", sim.slavePath());
    setComm("CommTimeOut(mSec)", "150");
    setComm("Retry", "3");
    return true;
}

} // namespace transfertest
