#include "installer/SafeFiles.h"

#include "installer/lha/FileTime.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

SafeFiles::FileId SafeFiles::idOf(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

bool SafeFiles::makeFolderChain(const std::string &path)
{
    if (path.empty() || path[0] != '/') {
        errno = EINVAL;
        return false;
    }
    size_t pos = 1;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > pos) {
            const std::string level = path.substr(0, slash);
            struct stat st {};
            if (stat(level.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) {
                    errno = ENOTDIR;
                    return false;
                }
            } else if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
                return false;
            }
        }
        pos = slash + 1;
    }
    return true;
}

int SafeFiles::openFolder(const std::string &path)
{
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int SafeFiles::openSubFolder(int dirFd, const std::string &name)
{
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (mkdirat(dirFd, name.c_str(), 0777) != 0 && errno != EEXIST)
            return -1;
        fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fd;
}

int SafeFiles::openExistingSubFolder(int dirFd, const std::string &name)
{
    return openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool SafeFiles::removeEmptySubFolders(int dirFd)
{
    // Names first, then the work: the listing is not changed under it.
    std::vector<std::string> folders;
    const int listFd = dup(dirFd);
    DIR *dir = listFd < 0 ? nullptr : fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            close(listFd);
        return false;
    }
    rewinddir(dir); // the copy shares its position with dirFd
    bool empty = true;
    while (const dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (lstatAt(dirFd, name, st) && S_ISDIR(st.st_mode))
            folders.push_back(name);
        else
            empty = false;
    }
    closedir(dir);
    for (const std::string &name : folders) {
        const int sub = openExistingSubFolder(dirFd, name);
        const bool subEmpty = sub >= 0 && removeEmptySubFolders(sub);
        if (sub >= 0)
            close(sub);
        if (!subEmpty || unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0)
            empty = false;
    }
    return empty;
}

int SafeFiles::createFile(int dirFd, const std::string &name)
{
    return openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool SafeFiles::lstatAt(int dirFd, const std::string &name, struct stat &st)
{
    return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SafeFiles::removeAt(int dirFd, const std::string &name)
{
    return unlinkat(dirFd, name.c_str(), 0) == 0;
}

bool SafeFiles::setTime(int fd, int64_t ft)
{
    struct timespec ts[2];
    if (!FileTime::toTimespec(ft, ts[1]))
        return ft == 0;
    ts[0] = ts[1];
    return futimens(fd, ts) == 0;
}

bool SafeFiles::makeReadOnly(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return fchmod(fd, st.st_mode & 07555 & ~static_cast<mode_t>(0222)) == 0;
}
