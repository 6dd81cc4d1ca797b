#pragma once
// What the file system says of a file or folder that changes whenever it is
// written: device and inode (a replacement is another file), size, and the
// modification and status-change times to the nanosecond. Callers that
// keep something derived from a file or a folder listing compare stamps to
// know it is still valid.
//
// A time stamp only moves when the file system's clock has ticked, and
// that clock is coarse (milliseconds on local disks, two seconds on FAT),
// so two changes in one tick can leave equal stamps. A stamp whose
// modification time is recent (isSettled() false) may therefore still
// change without showing it; only a settled stamp may vouch for contents
// taken after it was read.
#include <QString>

#include <cstdint>

class FileStamp
{
public:
    // How long after its last change a stamp counts as settled.
    static constexpr qint64 kSettleMSecs = 2000;

    // An invalid stamp: equal to no other, valid or not.
    FileStamp() = default;

    // The stamp of path as it is now, following symbolic links; invalid
    // when the path does not exist or cannot be examined.
    static FileStamp of(const QString &path);

    bool isValid() const { return m_valid; }
    bool isDir() const { return m_valid && m_dir; }
    // True when the modification time lies at least kSettleMSecs in the
    // past (a time in the future is not settled); false when invalid.
    bool isSettled() const;

    // Equal when both are valid and every field matches.
    bool operator==(const FileStamp &o) const;
    bool operator!=(const FileStamp &o) const { return !(*this == o); }

private:
    bool m_valid = false;
    bool m_dir = false;
    std::uint64_t m_dev = 0;
    std::uint64_t m_ino = 0;
    qint64 m_size = 0;
    qint64 m_mtimeSec = 0;
    qint64 m_mtimeNsec = 0;
    qint64 m_ctimeSec = 0;
    qint64 m_ctimeNsec = 0;
};
