#pragma once
// The start-up module: Main (single copy, hand-over of the command line to a
// running copy, the start switches, the main window's start), the program's
// version text, the paths of the per-user data folder, and the refresh of
// that folder through the Data program. Its layout procedures (the button
// row of the step screens) are in shell/contract/mdlMainLayout.h, included
// here, so that the screens below the shell can reach them.
//
// The start switches themselves (gNoCheck, gMinVersion, gDummyMode...) are
// program-wide values of library/mdlGlobals.h.
//
// Everything here runs on the GUI thread. Nothing throws; each function says
// what it gives on failure.
#include "shell/contract/mdlMainLayout.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace mdlMain {

// ---- start-up --------------------------------------------------------------

// The command line as this program sees it: the arguments after the
// program's own path, joined by single blanks. Call it before the
// QApplication is made, which takes away the Qt options it knows.
QString commandLineFromArgs(int argc, char **argv);

// What Main needs of the main window: `create` makes it (Main owns it and
// deletes it after the message loop ends, unless it deleted itself), then
// Main shows it, which runs its load, and hands it to `initialize`.
using MainWindowFactory = std::function<QWidget *()>;
using MainWindowInitialize = std::function<void(QWidget *)>;
void setMainWindow(MainWindowFactory create, MainWindowInitialize initialize);

// The start of the program; the QApplication must exist. When another copy
// runs for the same per-user data folder, hands commandLine over to it
// (forwardCommand) and returns 0 at once, without a window; when that fails
// it says why (stderr, and a message where there is a display) and returns
// 1. Otherwise
// splits the command line, sets the start switches, shows the main window,
// calls its Initialize and runs the message loop; returns the loop's exit
// code (1 when no main window was set).
int Main(const QString &commandLine);

// The whole command line of this start (as Main got it); "" before Main.
QString commandLine();

// The words of the command line, exactly 11 (indexes 0..10).
extern QStringList gCmdArgs;

// The command line cut at every single blank; two blanks give an empty
// word and double quotes are ordinary characters. Always exactly 11 words:
// later ones are dropped, missing ones are "".
QStringList splitCommandLine(const QString &line);

// True when the command line, double quotes removed, names an existing
// file (not a folder). On Linux a setting file's path starts with "/" like
// a switch, so such a line is that file and never switches.
bool namesExistingFile(const QString &line);

// Sets gCmdArgs from the command line and the start switches from gCmdArgs:
// first every switch to its default, then, unless the line names an
// existing file (`exists`, FileExists by default), each word in order:
// "/nocheck"; "/v" & a version (a bad or missing number keeps 2.0); "/dm" &
// the simulated device's mode number (bad: 0); "/dv" & its version text (as
// typed, may be empty); "/ds" & its answer delay in ms (bad: 10; kept
// within 0..10000). Switch names are matched without regard to case; a
// later word overrides an earlier one.
void parseCommandLine(const QString &line, const std::function<bool(const QString &)> &exists = {});

// Hands commandLine to the running copy: writes it to SYSTEM/COMMAND of the
// program INI, where that copy polls for it (HandOver: every character
// survives, and a hand-over the running copy has not taken yet is waited
// for, a few seconds at most), and "Command:" & it to Command.log. A line
// that names an existing file goes as that file's absolute path (the
// running copy has its own working folder); line breaks and NULs become
// blanks, so the value stays on its one INI line. Returns false, with the
// reason in *whyNot when given, when nothing could be handed over.
bool forwardCommand(const QString &commandLine, QString *whyNot = nullptr);

// ---- version and folders ---------------------------------------------------

// The program's version: major, ".", minor in two digits, ".", revision in
// four digits ("1.03.0001"), from the build's project version.
QString getAppVersion();
// The same text from given numbers; longer numbers keep their last two or
// four digits.
QString formatAppVersion(int major, int minor, int revision);

// The per-user data folder: the application-data folder & "/Tarnix"
// ($XDG_DATA_HOME/Tarnix), without a closing "/". Computed on every call;
// nothing is created.
QString getUserDataFolder();
// getUserDataFolder() & "/Data", the definition library.
QString getDataFolder();
// getUserDataFolder() & "/Lang", the language files.
QString getLangFolder();

// ---- the per-user data folder refresh --------------------------------------

// Throws the per-user data folder away and has the Data program fill it
// again: shows the step on the splash, deletes the folder (read-only files
// and folders included), pauses 1000 x 1 ms with the message loop running,
// makes its Log folder and points the program log at it, copies "Data.run"
// from the program's folder into the data folder (the folder Data it
// extracts there takes the plain name), starts that copy without
// arguments in the data folder and waits for it at most 10 s, logs
// "DataFolderLoaded.", and pauses again. Data goes on extracting after a
// time-out; the copy stays in the folder.
//
// Touches nothing (no caption either: its lookup writes the language file
// there), runs nothing and logs why ([E] record and a warning) when the
// folder is not one it may delete (see unsafeDataFolderReason).
// Runs only the copy this refresh made; a missing Data, a failed copy or
// start, or a time-out is logged as such instead of "DataFolderLoaded.".
// A call made while a refresh runs (from the message loop of its pauses)
// is refused and logged.
//
// Returns true when Data ran and ended. Returns false and sets
// lastRefreshError() when the refresh was refused or failed (the folder is
// then as the failure left it: only the stored version tells the next
// start to try again, so callers store it only after a refresh that
// succeeded).
bool initUserData();
// Why the last initUserData() failed, in a sentence for the user and the
// log; "" after one that succeeded.
QString lastRefreshError();
// True while initUserData runs: what it is rebuilding must not be read.
bool userDataRefreshing();

// Why `folder` must not be deleted as the per-user data folder, or "" when
// it may: it must come from a non-empty, absolute application-data folder
// `appData`, be absolute, end in the component "Tarnix", not be a symbolic
// link, and be neither "/" nor the home folder `home`.
QString unsafeDataFolderReason(const QString &appData, const QString &folder, const QString &home);

// Waits until process pid ends or timeoutMs pass. NotOpened, at once, when
// there is no such process (or pid is not positive).
enum class WaitResult { Ended, TimedOut, NotOpened };
WaitResult waitProcess(qint32 pid, qint32 timeoutMs);

// The first line of folder & "/Version.txt" (cp932), without its line end;
// "" when the file is missing or unreadable, or its first line is empty.
QString readVersionFile(const QString &folder);

// The folder Data is copied from: the program's own folder unless a test
// set another (an empty text goes back to the program's folder).
QString programFolder();
void setProgramFolder(const QString &folder);

} // namespace mdlMain
