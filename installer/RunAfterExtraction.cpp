#include "installer/RunAfterExtraction.h"

#include "installer/EntryTarget.h"
#include "installer/SafeFiles.h"

#include <QProcess>
#include <QString>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the program's leftovers are waited for once it has ended.
constexpr milliseconds kFirstLook{100};
constexpr milliseconds kAfterProgram{1000};
constexpr milliseconds kLeftovers{2000};
constexpr milliseconds kLauncherLeftovers{30000};
constexpr milliseconds kPoll{10};

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Walks the folders of s below the open folder destFd without following a
// link. Returns the descriptor of the last one (the caller closes it; it
// may be a dup of destFd), -1 when a level is missing or not a folder.
int walkFolders(int destFd, const EntryTarget::Split &s)
{
    int fd = dup(destFd);
    for (const std::string &level : s.folders) {
        if (fd < 0)
            return -1;
        const int next = SafeFiles::openExistingSubFolder(fd, level);
        const int err = errno;
        close(fd);
        fd = next;
        errno = err;
    }
    return fd;
}

} // namespace

RunAfterExtraction::Command RunAfterExtraction::split(const std::string &field)
{
    Command c;
    std::string rest;
    const size_t exe = lower(field).find(".exe");
    if (exe != std::string::npos && exe + 4 < field.size()) {
        c.name = field.substr(0, exe + 4);
        rest = exe + 5 < field.size() ? field.substr(exe + 5) : std::string();
    } else if (exe != std::string::npos) {
        c.name = field;
    } else {
        const size_t blank = field.find(' ');
        c.name = field.substr(0, blank);
        if (blank != std::string::npos)
            rest = field.substr(blank + 1);
    }
    for (const QString &word : QProcess::splitCommand(q(rest)))
        c.args.push_back(word.toStdString());
    return c;
}

RunAfterExtraction::Program::~Program()
{
    if (fd >= 0)
        close(fd);
    if (folderFd >= 0)
        close(folderFd);
}

bool RunAfterExtraction::check(const std::string &name, const std::string &destination,
                               const std::vector<std::string> &extracted, const std::vector<SafeFiles::FileId> &ids,
                               Program &program, InstallerTexts::Refusal &why)
{
    why = InstallerTexts::Refusal::ProgramOutside;
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t from = 0;
    while (from <= name.size()) {
        size_t to = name.find_first_of("/\\", from);
        if (to == std::string::npos)
            to = name.size();
        if (name.compare(from, to - from, "..") == 0 && to - from == 2)
            return false;
        from = to + 1;
    }
    if (endsWith(lower(name), ".inf")) {
        // Installed through the Windows setup functions only.
        why = InstallerTexts::Refusal::SetupInformation;
        return false;
    }
    why = InstallerTexts::Refusal::ProgramNotExtracted;
    const EntryTarget::Split s = EntryTarget::split(name, false);
    if (s.kind != EntryTarget::Kind::File)
        return false;
    const std::string full = EntryTarget::join(destination, s);
    // The last time the run wrote that path counts (an archive may hold a
    // name twice).
    const auto listed = std::find(extracted.rbegin(), extracted.rend(), full);
    if (listed == extracted.rend())
        return false;
    const size_t index = static_cast<size_t>(extracted.rend() - listed) - 1;
    // Still the file this run wrote: every level a real folder, the file
    // itself no link, and the same file (device and inode) as the one
    // written. What is started later is this descriptor, so nothing can
    // take its place after the comparison.
    const int destFd = SafeFiles::openFolder(destination);
    if (destFd < 0)
        return false;
    const int dirFd = walkFolders(destFd, s);
    close(destFd);
    if (dirFd < 0)
        return false;
    const int fd = openat(dirFd, s.file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        close(dirFd);
        return false;
    }
    const SafeFiles::FileId id{st.st_dev, st.st_ino};
    if (index >= ids.size() || !(ids[index] == id)) {
        why = InstallerTexts::Refusal::ProgramReplaced;
        close(fd);
        close(dirFd);
        return false;
    }
    // An archive keeps no execute permission: the file the block names is
    // the one to run, so it gets the owner's.
    if (!(st.st_mode & S_IXUSR))
        fchmod(fd, (st.st_mode & 07777) | S_IXUSR);
    program.path = full;
    program.fd = fd;
    program.folderFd = dirFd;
    why = InstallerTexts::Refusal::None;
    return true;
}

bool RunAfterExtraction::start(const Program &program, const std::vector<std::string> &args, bool wait,
                               std::string &error, bool *leftRunning)
{
    if (leftRunning)
        *leftRunning = false;
    if (!program.isOpen()) {
        error = "cannot start " + program.path + ": it was not checked";
        return false;
    }
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(program.path);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot start " + program.path + ": " + InstallerTexts::systemError(errno);
        return false;
    }
    // Whatever the program starts and leaves behind becomes our child, so
    // that the clean-up can wait for it too.
    if (wait)
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        // A script's interpreter reads the script through /dev/fd: the
        // descriptor must survive the start.
        const int flags = fcntl(program.fd, F_GETFD);
        if (flags >= 0)
            fcntl(program.fd, F_SETFD, flags & ~FD_CLOEXEC);
        if (fchdir(program.folderFd) == 0)
            fexecve(program.fd, argv.data(), environ);
        const int err = errno;
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    const int forkErr = errno;
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        if (wait)
            prctl(PR_SET_CHILD_SUBREAPER, 0);
        error = "cannot start " + program.path + ": " + InstallerTexts::systemError(forkErr);
        return false;
    }
    // The report pipe closes on a successful start; otherwise it carries
    // the reason.
    int err = 0;
    ssize_t got;
    do
        got = read(report[0], &err, sizeof err);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof err)) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (wait)
            prctl(PR_SET_CHILD_SUBREAPER, 0);
        error = "cannot start " + program.path + ": " + InstallerTexts::systemError(err);
        return false;
    }
    if (!wait)
        return true;
    // The program itself is waited for as long as it runs: the user sees it
    // and ends it. Orphans that come to us meanwhile are reaped on the way.
    const auto started = Clock::now();
    for (;;) {
        const pid_t got = waitpid(-1, nullptr, 0);
        if (got == pid || (got < 0 && errno != EINTR))
            break;
    }
    // Then whatever it left running (a second installer it handed over to,
    // say), for a while only: a process that never ends (a service it
    // started) must not keep Data, which shows nothing now, waiting for
    // ever with no way for the user to end it. A program that was over at
    // the first look was most likely a launcher and gets the longer while.
    const auto ended = Clock::now();
    const auto deadline = ended + kAfterProgram + (ended - started <= kFirstLook ? kLauncherLeftovers : kLeftovers);
    for (;;) {
        const pid_t got = waitpid(-1, nullptr, WNOHANG);
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        if (got < 0) // none left, and none can appear: nothing of the program's remains to start one
            break;
        if (Clock::now() >= deadline) {
            if (leftRunning)
                *leftRunning = true;
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return true;
}

bool RunAfterExtraction::cleanUp(const std::string &destination, const std::vector<std::string> &files,
                                 bool removeFolder, std::string &error)
{
    const int destFd = SafeFiles::openFolder(destination);
    if (destFd < 0) {
        error = "cannot open " + destination + ": " + InstallerTexts::systemError(errno);
        return false;
    }
    std::vector<std::string> stayed;
    for (const std::string &full : files) {
        const bool below = full.compare(0, destination.size(), destination) == 0;
        const EntryTarget::Split s =
            EntryTarget::split(below ? full.substr(destination.size()) : std::string(), false);
        bool gone = false;
        if (s.kind == EntryTarget::Kind::File) {
            const int dirFd = walkFolders(destFd, s);
            // Gone already (the program may have removed it, or its
            // folder) is as good as deleted.
            gone = dirFd < 0 ? errno == ENOENT : SafeFiles::removeAt(dirFd, s.file) || errno == ENOENT;
            if (dirFd >= 0)
                close(dirFd);
        }
        if (!gone)
            stayed.push_back(full);
    }
    if (removeFolder) {
        if (!SafeFiles::removeEmptySubFolders(destFd) || rmdir(destination.c_str()) != 0)
            stayed.push_back(destination);
    }
    close(destFd);
    if (stayed.empty())
        return true;
    error = "not deleted:";
    for (const std::string &s : stayed)
        error += " " + s;
    return false;
}
