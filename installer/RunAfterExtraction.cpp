#include "installer/RunAfterExtraction.h"

#include "installer/EntryTarget.h"
#include "installer/SafeFiles.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

std::string RunAfterExtraction::check(const std::string &name, const std::string &destination,
                                      const std::vector<std::string> &extracted, InstallerTexts::Refusal &why)
{
    why = InstallerTexts::Refusal::ProgramOutside;
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return {};
    size_t from = 0;
    while (from <= name.size()) {
        size_t to = name.find_first_of("/\\", from);
        if (to == std::string::npos)
            to = name.size();
        if (name.compare(from, to - from, "..") == 0 && to - from == 2)
            return {};
        from = to + 1;
    }
    if (endsWith(lower(name), ".inf")) {
        // Installed through the Windows setup functions only.
        why = InstallerTexts::Refusal::SetupInformation;
        return {};
    }
    why = InstallerTexts::Refusal::ProgramNotExtracted;
    const EntryTarget::Split s = EntryTarget::split(name, false);
    if (s.kind != EntryTarget::Kind::File)
        return {};
    const std::string full = EntryTarget::join(destination, s);
    if (std::find(extracted.begin(), extracted.end(), full) == extracted.end())
        return {};
    // Still the file this run wrote: every level a real folder, the file
    // itself no link.
    const int destFd = SafeFiles::openFolder(destination);
    if (destFd < 0)
        return {};
    const int dirFd = walkFolders(destFd, s);
    close(destFd);
    if (dirFd < 0)
        return {};
    const int fd = openat(dirFd, s.file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    close(dirFd);
    struct stat st {};
    const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // An archive keeps no execute permission: the file the block names is
    // the one to run, so it gets the owner's.
    if (regular && !(st.st_mode & S_IXUSR))
        fchmod(fd, (st.st_mode & 07777) | S_IXUSR);
    if (fd >= 0)
        close(fd);
    if (!regular)
        return {};
    why = InstallerTexts::Refusal::None;
    return full;
}

bool RunAfterExtraction::start(const std::string &path, const std::vector<std::string> &args, bool wait,
                               std::string &error)
{
    QStringList arguments;
    for (const std::string &a : args)
        arguments << q(a);
    const QString folder = q(path.substr(0, path.rfind('/') + 1));
    if (!wait) {
        qint64 pid = 0;
        if (QProcess::startDetached(q(path), arguments, folder, &pid))
            return true;
        error = "cannot start " + path;
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.setWorkingDirectory(folder);
    p.start(q(path), arguments);
    if (!p.waitForStarted(-1)) {
        error = "cannot start " + path + ": " + p.errorString().toStdString();
        return false;
    }
    p.waitForFinished(-1);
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
