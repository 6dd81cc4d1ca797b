#pragma once
// Program-wide values, each in one place: the program's name (which names
// the program INI and log), the two process-wide logs, the start switches
// and the two register kinds. Everything here belongs to the GUI thread.
//
// Tests call resetGlobals() so that one test's switches or logs never leak
// into the next.
#include <QString>

class clsLog;

// "Tarnix" unless set: names Tarnix.ini, Tarnix.log and TarnixPos.ini,
// whatever the executable is called.
QString programName();
// For tests; an empty name is ignored. Objects made afterwards use it.
void setProgramName(const QString &name);

// The program log: made on first use with the log defaults (the per-user
// data folder & "/Log/", programName() & ".log", threshold 0). Owned here;
// the reference is good until resetGlobals().
clsLog &gLog();
// The command log of a hand-over from a second copy: the application-data
// folder & "/Tarnix/Log/", "Command.log", threshold 1. Owned here; good
// until resetGlobals().
clsLog &gCmdLog();

// Start switches (set by the command line) and their defaults.
extern bool gNoCheck;          // "/nocheck": no block check on read-back replies
extern float gMinVersion;      // "/v": lowest device version for the extended commands
extern bool gDummyMode;        // "/dm": a simulated device answers
extern qint32 gDummyNo;        // the number after "/dm": the mode it reports
extern QString gDummyVersion;  // "/dv": the version it reports
extern qint32 gDummyDelay;     // "/ds": its answer delay in ms

// The switches' defaults, the one place they are written down. The command
// line falls back to them for a number it cannot read.
namespace StartSwitchDefaults {
inline constexpr bool NoCheck = false;
inline constexpr float MinVersion = 2.0f;
inline constexpr bool DummyMode = false;
inline constexpr qint32 DummyNo = 0;
inline constexpr const char *DummyVersion = "200D";
inline constexpr qint32 DummyDelay = 10;
} // namespace StartSwitchDefaults

// Puts every start switch back to its default (the command line is read
// from there, and resetGlobals() does the same).
void resetStartSwitches();

// Register kinds of the trigger and the data registers: 0 = D (decimal),
// 1 = W (hexadecimal); 0 at start.
extern qint32 gTrigRegKind;
extern qint32 gDataRegKind;

// Puts every value above back to its default (the program name to
// "Tarnix") and drops both logs, so the next gLog()/gCmdLog() makes them
// again from the current environment. References taken earlier dangle.
void resetGlobals();
