#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
    if (path.isEmpty())
        return s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.m_valid = true;
    s.m_dir = S_ISDIR(st.st_mode);
    s.m_dev = std::uint64_t(st.st_dev);
    s.m_ino = std::uint64_t(st.st_ino);
    s.m_size = qint64(st.st_size);
    s.m_mtimeSec = qint64(st.st_mtim.tv_sec);
    s.m_mtimeNsec = qint64(st.st_mtim.tv_nsec);
    s.m_ctimeSec = qint64(st.st_ctim.tv_sec);
    s.m_ctimeNsec = qint64(st.st_ctim.tv_nsec);
    return s;
}

bool FileStamp::isSettled() const
{
    if (!m_valid)
        return false;
    // The real-time clock: file times come from it, not from a monotonic one.
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const qint64 ageMSecs = (qint64(now.tv_sec) - m_mtimeSec) * 1000 + (qint64(now.tv_nsec) - m_mtimeNsec) / 1000000;
    return ageMSecs >= kSettleMSecs;
}

bool FileStamp::operator==(const FileStamp &o) const
{
    return m_valid && o.m_valid && m_dir == o.m_dir && m_dev == o.m_dev && m_ino == o.m_ino && m_size == o.m_size
        && m_mtimeSec == o.m_mtimeSec && m_mtimeNsec == o.m_mtimeNsec && m_ctimeSec == o.m_ctimeSec
        && m_ctimeNsec == o.m_ctimeNsec;
}
