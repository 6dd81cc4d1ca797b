#include "mdlGlobals.h"

#include "RegisterKind.h"
#include "clsLog.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

#include <memory>

namespace {

QString defaultProgramName() { return QStringLiteral("Tarnix"); }

QString &name()
{
    static QString n = defaultProgramName();
    return n;
}

std::unique_ptr<clsLog> &programLog()
{
    static std::unique_ptr<clsLog> log;
    return log;
}

std::unique_ptr<clsLog> &commandLog()
{
    static std::unique_ptr<clsLog> log;
    return log;
}

} // namespace

bool gNoCheck = StartSwitchDefaults::NoCheck;
float gMinVersion = StartSwitchDefaults::MinVersion;
bool gDummyMode = StartSwitchDefaults::DummyMode;
qint32 gDummyNo = StartSwitchDefaults::DummyNo;
QString gDummyVersion = QString::fromLatin1(StartSwitchDefaults::DummyVersion);
qint32 gDummyDelay = StartSwitchDefaults::DummyDelay;
qint32 gTrigRegKind = RegisterKind::Decimal;
qint32 gDataRegKind = RegisterKind::Decimal;

QString programName() { return name(); }

void setProgramName(const QString &n)
{
    if (!n.isEmpty())
        name() = n;
}

clsLog &gLog()
{
    auto &log = programLog();
    if (!log)
        log = std::make_unique<clsLog>();
    return *log;
}

clsLog &gCmdLog()
{
    auto &log = commandLog();
    if (!log) {
        log = std::make_unique<clsLog>();
        log->setLogPath(PathUtil::joinPath({UserFolders::appDataFolder(), "Tarnix", "Log"}));
        log->setLogFileName("Command.log");
        log->setLogThreshold(1);
    }
    return *log;
}

void resetStartSwitches()
{
    gNoCheck = StartSwitchDefaults::NoCheck;
    gMinVersion = StartSwitchDefaults::MinVersion;
    gDummyMode = StartSwitchDefaults::DummyMode;
    gDummyNo = StartSwitchDefaults::DummyNo;
    gDummyVersion = QString::fromLatin1(StartSwitchDefaults::DummyVersion);
    gDummyDelay = StartSwitchDefaults::DummyDelay;
}

void resetGlobals()
{
    name() = defaultProgramName();
    programLog().reset();
    commandLog().reset();
    resetStartSwitches();
    gTrigRegKind = RegisterKind::Decimal;
    gDataRegKind = RegisterKind::Decimal;
}
