#pragma once
// The test for a running copy of the program. A lock file in the user's
// runtime folder (or the temporary folder when there is none), never in the
// per-user data folder: a data-folder refresh deletes that folder, and the
// lock with it, while the program runs.
//
// The lock belongs to one per-user data folder: its name carries a digest of
// that folder's path, because a second copy hands its command line over
// through the program INI in that folder. Two copies that see different data
// folders (another XDG_DATA_HOME) share nothing and both run.
//
// The lock is the kernel's (QLockFile: exclusive creation plus flock), so
// two copies started at the same moment give exactly one winner, and a lock
// left by a copy that crashed is taken over.
#include <QString>
#include <memory>

class QLockFile;

class SingleCopy
{
public:
    // dataFolder: the per-user data folder the lock stands for.
    explicit SingleCopy(const QString &dataFolder);
    ~SingleCopy();
    SingleCopy(const SingleCopy &) = delete;
    SingleCopy &operator=(const SingleCopy &) = delete;

    // True when this object now holds the lock (it keeps it until it is
    // destroyed); false when another live process holds it, or when the lock
    // file cannot be made at all (no writable runtime or temporary folder):
    // then lockError() says so, and the caller decides.
    bool tryAcquire();
    bool holds() const;
    // True when the lock could not be made for a reason other than another
    // copy holding it.
    bool lockError() const { return m_error; }

    // The lock file's path for a data folder.
    static QString lockPath(const QString &dataFolder);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_error = false;
};
