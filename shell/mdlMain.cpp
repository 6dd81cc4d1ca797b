#include "mdlMain.h"

#include "frmSplash.h"
#include "library/HandOver.h"
#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/gui/MessageStyle.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/SingleCopy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef TARNIX_VERSION_MAJOR
#define TARNIX_VERSION_MAJOR 0
#define TARNIX_VERSION_MINOR 0
#define TARNIX_VERSION_PATCH 0
#endif

namespace fs = std::filesystem;

namespace {
// A path as the file system spells it (the local 8-bit encoding).
fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}
} // namespace

namespace mdlMain {

QStringList gCmdArgs = QStringList(11, QString());

namespace {

constexpr int kWordCount = 11;
constexpr int kDataWait = 10000;
constexpr int kPauseRounds = 1000;
constexpr int kMaxDummyDelay = 10000;
constexpr qint64 kMaxVersionFile = 64 * 1024;
const QString kDataCopyName = QStringLiteral("Data.run");

QString s_commandLine;
QString s_programFolder;
MainWindowFactory s_create;
MainWindowInitialize s_initialize;
bool s_refreshing = false;
QString s_refreshError;

// Held from the first Main until the process ends.
std::unique_ptr<SingleCopy> &singleCopy()
{
    static std::unique_ptr<SingleCopy> lock;
    return lock;
}

// 1000 sleeps of 1 ms, each followed by a turn of the message loop: lets
// the folder settle and the windows repaint.
void pause()
{
    for (int i = 0; i < kPauseRounds; ++i) {
        gLib().win32Sleep(1);
        QCoreApplication::processEvents();
    }
}

void logError(const QString &text)
{
    gLog().putLog("initUserData: " + text, 3);
    qWarning("Tarnix: %s", qPrintable(text));
}

// Deletes the folder tree, read-only files and folders included. Links
// inside it are removed as links; what they point at is left alone.
bool deleteTree(const QString &folder, QString *why)
{
    const fs::path root = nativePath(folder);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec)))
        return true;
    // A folder without write permission keeps its entries: open them all up
    // first (links are not followed, so nothing outside is touched).
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code pec;
        if (it->is_directory(pec) && !it->is_symlink(pec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, pec);
    }
    ec.clear();
    fs::remove_all(root, ec);
    if (ec) {
        if (why)
            *why = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

} // namespace

// ---- start-up --------------------------------------------------------------

QString commandLineFromArgs(int argc, char **argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words.join(' ');
}

void setMainWindow(MainWindowFactory create, MainWindowInitialize initialize)
{
    s_create = std::move(create);
    s_initialize = std::move(initialize);
}

int Main(const QString &line)
{
    s_commandLine = line;
    auto &lock = singleCopy();
    if (!lock)
        lock = std::make_unique<SingleCopy>(getUserDataFolder());
    if (!lock->tryAcquire()) {
        if (!lock->lockError()) {
            QString why;
            if (forwardCommand(line, &why))
                return 0;
            // Ending quietly would lose the file the user asked for.
            const QString text = gLib().tranStr("The command line could not be handed to the running copy:") +
                                 "\n" + line + "\n" + why;
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            const QString platform = QGuiApplication::platformName();
            if (qobject_cast<QApplication *>(QCoreApplication::instance()) && platform != "offscreen" &&
                platform != "minimal")
                gLibGui().showMessage(text, MessageStyle::OkCritical, programName());
            return 1;
        }
        // Without a lock file there is no telling; running beats refusing.
        gLog().putLog("Main: the single-copy lock " + SingleCopy::lockPath(getUserDataFolder()) +
                          " cannot be made; starting anyway.",
                      3);
    }

    parseCommandLine(line);
    if (!s_create)
        return 1;
    QPointer<QWidget> window = s_create();
    if (!window)
        return 1;
    window->show();
    if (s_initialize && window)
        s_initialize(window);
    const int rc = QCoreApplication::exec();
    delete window.data();
    return rc;
}

QString commandLine()
{
    return s_commandLine;
}

QStringList splitCommandLine(const QString &line)
{
    QStringList words = line.split(' ', Qt::KeepEmptyParts);
    if (words.size() > kWordCount)
        words.resize(kWordCount);
    while (words.size() < kWordCount)
        words << QString();
    return words;
}

bool namesExistingFile(const QString &line)
{
    QString path = line;
    path.remove('"');
    return gLib().FileExists(path);
}

void parseCommandLine(const QString &line, const std::function<bool(const QString &)> &exists)
{
    resetStartSwitches();

    gCmdArgs = splitCommandLine(line);
    QString path = line;
    path.remove('"');
    const bool isFile = exists ? exists(path) : namesExistingFile(line);
    if (isFile)
        return;

    const clsLibrary &lib = gLib();
    for (const QString &word : std::as_const(gCmdArgs)) {
        const QString w = word.toLower();
        if (w == QLatin1String("/nocheck"))
            gNoCheck = true;
        if (w.startsWith(QLatin1String("/v")))
            gMinVersion = lib.toSingle(word.mid(2), StartSwitchDefaults::MinVersion);
        if (w.startsWith(QLatin1String("/dm"))) {
            gDummyMode = true;
            gDummyNo = lib.ToLong(word.mid(3), StartSwitchDefaults::DummyNo);
        }
        if (w.startsWith(QLatin1String("/dv")))
            gDummyVersion = word.mid(3);
        if (w.startsWith(QLatin1String("/ds")))
            gDummyDelay = qBound(0, lib.ToLong(word.mid(3), StartSwitchDefaults::DummyDelay), kMaxDummyDelay);
    }
}

bool forwardCommand(const QString &line, QString *whyNot)
{
    QString value = line;
    for (QChar &c : value) {
        if (c == '\r' || c == '\n' || c == QChar(0))
            c = ' ';
    }
    if (namesExistingFile(value)) {
        QString path = value;
        path.remove('"');
        value = QFileInfo(path).absoluteFilePath();
    }
    HandOver mailbox;
    const bool ok = mailbox.post(value);
    gCmdLog().putLog("Command:" + value, 2);
    if (!ok) {
        gCmdLog().putLog("Command not handed over: " + mailbox.errorString(), 3);
        if (whyNot)
            *whyNot = mailbox.errorString();
    }
    return ok;
}

// ---- version and folders ---------------------------------------------------

QString formatAppVersion(int major, int minor, int revision)
{
    return QString::number(major) + "." + ("00" + QString::number(minor)).right(2) + "." +
           ("0000" + QString::number(revision)).right(4);
}

QString getAppVersion()
{
    return formatAppVersion(TARNIX_VERSION_MAJOR, TARNIX_VERSION_MINOR, TARNIX_VERSION_PATCH);
}

QString getUserDataFolder()
{
    return gLib().getSPFolder(26) + "/Tarnix";
}

QString getDataFolder()
{
    return getUserDataFolder() + "/Data";
}

QString getLangFolder()
{
    return getUserDataFolder() + "/Lang";
}

// ---- the per-user data folder refresh --------------------------------------

QString unsafeDataFolderReason(const QString &appData, const QString &folder, const QString &home)
{
    if (appData.isEmpty())
        return QStringLiteral("the application-data folder is unknown (empty)");
    if (!QDir::isAbsolutePath(appData))
        return "the application-data folder \"" + appData + "\" is not an absolute path";
    if (!QDir::isAbsolutePath(folder))
        return "the data folder \"" + folder + "\" is not an absolute path";
    const QString clean = QDir::cleanPath(folder);
    if (clean == QLatin1String("/"))
        return QStringLiteral("the data folder is the root folder");
    if (QFileInfo(clean).fileName() != QLatin1String("Tarnix"))
        return "the data folder \"" + folder + "\" does not end in \"Tarnix\"";
    if (!home.isEmpty() && clean == QDir::cleanPath(home))
        return "the data folder \"" + folder + "\" is the home folder";
    if (QFileInfo(clean).isSymLink())
        return "the data folder \"" + folder + "\" is a symbolic link";
    return {};
}

bool userDataRefreshing()
{
    return s_refreshing;
}

QString lastRefreshError()
{
    return s_refreshError;
}

bool initUserData()
{
    if (s_refreshing) {
        // The running refresh keeps its own outcome.
        logError("a refresh of the data folder is already running; this one is refused.");
        return false;
    }
    s_refreshError.clear();
    s_refreshing = true;
    struct Done {
        ~Done() { s_refreshing = false; }
    } done;

    // Checked before anything else: even the caption's language lookup
    // writes into the folder.
    const QString folder = getUserDataFolder();
    const QString why = unsafeDataFolderReason(gLib().getSPFolder(26), folder, QDir::homePath());
    if (!why.isEmpty()) {
        s_refreshError = why + "; nothing is deleted or installed.";
        logError(s_refreshError);
        return false;
    }
    const QString p = QDir::cleanPath(folder);

    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        frmSplash::instance()->setCap(gLib().tranStr("UserDataDeleting"));

    QString deleteError;
    if (!deleteTree(p, &deleteError))
        logError("the data folder " + p + " could not be deleted whole (" + deleteError +
                 "); Data fills in what remains.");
    pause();

    gLib().makeDir(p + "/Log");
    gLog().setLogPath(p + "/Log");
    gLog().setLogFileName(programName() + ".log");

    // Not "Data": that is the name of the definition library Data extracts
    // beside its copy. ".run" is what self-extracting installers are called
    // here.
    const QString source = programFolder() + "/" + kDataCopyName;
    const QString target = p + "/" + kDataCopyName;
    const QFileInfo sourceInfo(source);
    QString failure;
    if (!sourceInfo.isFile()) {
        failure = source + " not found; the data folder holds only Log.";
    } else {
        std::error_code copyError, statusError;
        fs::copy_file(nativePath(source), nativePath(target), fs::copy_options::overwrite_existing, copyError);
        const auto status = fs::symlink_status(nativePath(target), statusError);
        // Only the copy made just now may run: never a file left from before.
        if (copyError || statusError || !fs::is_regular_file(status) ||
            QFileInfo(target).size() != sourceInfo.size()) {
            const QString reason =
                copyError ? " (" + QString::fromStdString(copyError.message()) + ")" : QString();
            failure = "Data could not be copied to " + target + reason + ".";
        } else {
            std::error_code ec;
            fs::permissions(nativePath(target), fs::perms::owner_read | fs::perms::owner_exec,
                            fs::perm_options::add, ec);
            qint64 pid = 0;
            if (!QProcess::startDetached(target, {}, p, &pid) || pid <= 0) {
                failure = target + " could not be started.";
            } else {
                switch (waitProcess(static_cast<qint32>(pid), kDataWait)) {
                case WaitResult::Ended:
                case WaitResult::NotOpened: // ended before the wait began
                    break;
                case WaitResult::TimedOut:
                    failure = "Data was still running after " + QString::number(kDataWait) +
                              " ms; it goes on filling the data folder.";
                    break;
                }
            }
        }
    }
    if (failure.isEmpty())
        gLog().putLog("DataFolderLoaded.", 2);
    else
        logError(failure);
    s_refreshError = failure;
    pause();
    return failure.isEmpty();
}

WaitResult waitProcess(qint32 pid, qint32 timeoutMs)
{
    if (pid <= 0)
        return WaitResult::NotOpened;
    const qint64 limit = qMax(0, timeoutMs);
    QElapsedTimer clock;
    clock.start();
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd >= 0) {
        WaitResult result = WaitResult::TimedOut;
        for (;;) {
            const qint64 left = limit - clock.elapsed();
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(qMax<qint64>(0, left)));
            if (r > 0) {
                result = WaitResult::Ended;
                break;
            }
            if (r == 0 || (r < 0 && errno != EINTR) || clock.elapsed() >= limit)
                break;
        }
        ::close(fd);
        return result;
    }
    if (errno == ESRCH)
        return WaitResult::NotOpened;
#endif
    // No process descriptors here: look for the process every 10 ms.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return WaitResult::NotOpened;
    while (clock.elapsed() < limit) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            return WaitResult::Ended;
        QThread::msleep(10);
    }
    return WaitResult::TimedOut;
}

QString readVersionFile(const QString &folder)
{
    QFile f(folder + "/Version.txt");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(kMaxVersionFile);
    qsizetype end = head.indexOf('\n');
    QByteArray first = end < 0 ? head : head.left(end);
    if (first.endsWith('\r'))
        first.chop(1);
    return Codepage::fromAnsi(first);
}

QString programFolder()
{
    return s_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : s_programFolder;
}

void setProgramFolder(const QString &folder)
{
    s_programFolder = folder;
}

} // namespace mdlMain
