#pragma once
// The file-system side of extraction, in POSIX terms. Below the destination
// every step goes through an open folder descriptor and never follows a
// link, so an entry can neither escape the destination nor write through a
// link that is already there.
#include <cstdint>
#include <string>
#include <sys/stat.h>

class SafeFiles
{
public:
    // What a file is, whatever name it has now: its device and inode.
    struct FileId
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileId &) const = default;
    };
    // The identity of the open file fd; a zero FileId when fstat fails.
    static FileId idOf(int fd);

    // Creates the absolute folder path with every missing parent (links in
    // the path are followed: the destination is the user's own choice).
    // Returns false (errno set) when path is not absolute or a level cannot
    // be created or is not a folder.
    static bool makeFolderChain(const std::string &path);
    // Opens an existing folder for use as a base; -1 (errno) on failure.
    // The caller owns the descriptor.
    static int openFolder(const std::string &path);
    // Opens (creating when missing) the folder name in dirFd, refusing a
    // link or anything else that is not a folder. Returns its descriptor,
    // -1 with errno on failure. The caller owns the descriptor.
    static int openSubFolder(int dirFd, const std::string &name);
    // Opens the existing folder name in dirFd, refusing a link or anything
    // else that is not a folder; -1 (errno) on failure. The caller owns the
    // descriptor.
    static int openExistingSubFolder(int dirFd, const std::string &name);
    // Removes every empty folder below the open folder dirFd, depth first,
    // never through a link; files and the folders that hold them stay.
    // Returns false when something stayed.
    static bool removeEmptySubFolders(int dirFd);
    // Creates name in dirFd as a new file for writing; fails (-1, errno)
    // when anything of that name exists, a link included.
    static int createFile(int dirFd, const std::string &name);
    // lstat of name in dirFd; false when there is nothing of that name.
    static bool lstatAt(int dirFd, const std::string &name, struct stat &st);
    // Removes name from dirFd (a link itself, never its target); false with
    // errno on failure.
    static bool removeAt(int dirFd, const std::string &name);
    // Gives the open file or folder fd the last-write time ft (a Windows
    // file time; the access time follows it). ft 0 leaves the times alone.
    static bool setTime(int fd, int64_t ft);
    // Clears the write bits of the open regular file fd.
    static bool makeReadOnly(int fd);
};
