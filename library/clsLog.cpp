#include "clsLog.h"

#include "mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kHeaderSize = 16;
constexpr int kStampSize = 25;
constexpr char kHeaderEnd[4] = {0x00, 0x00, 0x0D, 0x0A};

// "[yyyy/MM/dd hh:mm:ss:zzz]" of the local time now. Not QDateTime: it has
// glibc look at the time-zone file again on every call, where localtime_r
// keeps the zone last read (at the first call, or by the last tzset()).
QByteArray localStamp()
{
    // Zero-filled digits of v into p[0..width).
    auto put = [](char *p, int v, int width) {
        for (int i = width - 1; i >= 0; --i, v /= 10)
            p[i] = char('0' + v % 10);
    };
    char stamp[kStampSize + 1] = "[0000/00/00 00:00:00:000]";
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm t{};
    if (!::localtime_r(&now.tv_sec, &t))
        t = tm{};
    put(stamp + 1, t.tm_year + 1900, 4);
    put(stamp + 6, t.tm_mon + 1, 2);
    put(stamp + 9, t.tm_mday, 2);
    put(stamp + 12, t.tm_hour, 2);
    put(stamp + 15, t.tm_min, 2);
    put(stamp + 18, t.tm_sec, 2);
    put(stamp + 21, int(now.tv_nsec / 1000000), 3);
    return QByteArray(stamp, kStampSize);
}

QString withoutClosingSeparators(QString p)
{
    while (p.endsWith(u'/') || p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

// Cuts the cp932 text into pieces of exactly `width` bytes, blank-padded,
// never between the two bytes of a character. A double-byte character that
// cannot fit at all (width 1) is written as "?", so the call always ends.
std::vector<QByteArray> pieces(const QByteArray &text, qsizetype width)
{
    std::vector<QByteArray> out;
    qsizetype pos = 0;
    do {
        QByteArray piece;
        if (text.size() - pos <= width) {
            piece = text.mid(pos);
            pos = text.size();
        } else {
            const qsizetype end = pos + width;
            qsizetype i = pos;
            while (i < end) {
                const qsizetype len = Codepage::isLeadByte(static_cast<unsigned char>(text.at(i))) && i + 1 < text.size() ? 2 : 1;
                if (i + len > end)
                    break;
                i += len;
            }
            if (i == pos) {
                piece = "?";
                pos += 2;
            } else {
                piece = text.mid(pos, i - pos);
                pos = i;
            }
        }
        piece.append(width - piece.size(), ' ');
        out.push_back(std::move(piece));
    } while (pos < text.size());
    return out;
}

bool writeAt(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

QByteArray header(qint32 count, qint32 recSize, qint32 last)
{
    QByteArray h(kHeaderSize, '\0');
    qToLittleEndian<qint32>(count, h.data());
    qToLittleEndian<qint32>(recSize, h.data() + 4);
    qToLittleEndian<qint32>(last, h.data() + 8);
    std::memcpy(h.data() + 12, kHeaderEnd, 4);
    return h;
}

} // namespace

clsLog::clsLog()
    : m_LogPath(PathUtil::joinPath(UserFolders::userDataFolder(), "Log") + '/'),
      m_LogFileName(programName() + ".log")
{
}

clsLog::~clsLog() { closeFile(); }

bool clsLog::openFile(const QString &path)
{
    if (m_fd >= 0 && m_openPath == path)
        return true;
    closeFile();
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC;
#ifdef O_NOATIME
    // Every record reads the header first; without this each read also
    // rewrote the file's access time. Refused for a file of another owner.
    m_fd = ::open(name.constData(), flags | O_NOATIME, 0666);
    if (m_fd < 0 && errno == EPERM)
#endif
        m_fd = ::open(name.constData(), flags, 0666);
    if (m_fd < 0)
        return false;
    m_openPath = path;
    return true;
}

void clsLog::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_openPath.clear();
}

void clsLog::setLogThreshold(qint32 lValue) { m_LogThreshold = lValue; }
qint32 clsLog::LogThreshold() const { return m_LogThreshold; }

void clsLog::setLogPath(const QString &strPath)
{
    const QString p = withoutClosingSeparators(strPath);
    if (p.isEmpty())
        return;
    const QFileInfo fi(p);
    if (fi.exists() && !fi.isDir())
        return;
    m_LogPath = p + '/';
}

QString clsLog::LogPath() const { return m_LogPath; }

void clsLog::setLogFileName(const QString &vNewValue)
{
    if (vNewValue.isEmpty() || PathUtil::holdsReservedChar(vNewValue))
        return;
    m_LogFileName = vNewValue;
}

QString clsLog::LogFileName() const { return m_LogFileName; }

void clsLog::setMaxLogCnt(qint32 vNewValue)
{
    if (vNewValue >= 1)
        m_MaxLogCnt = vNewValue;
}

qint32 clsLog::MaxLogCnt() const { return m_MaxLogCnt; }

void clsLog::setLogRecSize(qint32 vNewValue)
{
    if (vNewValue > kStampSize + 2)
        m_LogRecSize = vNewValue;
}

qint32 clsLog::LogRecSize() const { return m_LogRecSize; }

void clsLog::setLogSwitch(bool vNewValue) { m_LogSwitch = vNewValue; }
bool clsLog::LogSwitch() const { return m_LogSwitch; }

void clsLog::putLog(const QString &Message, qint32 lLogThreshold, const QObject *objObject)
{
    static const char *const marks[] = {"[D]", "[T]", "[N]", "[E]", "[C]"};
    if (m_LogThreshold > lLogThreshold || lLogThreshold < 0 || lLogThreshold > 4)
        return;
    const QString name = objObject ? objObject->objectName() : QString();
    LogWrite(QLatin1String(marks[lLogThreshold]) + name + u':' + Message);
}

void clsLog::LogWrite(const QString &Message)
{
    if (!m_LogSwitch)
        return;
    const QByteArray stamp = localStamp();
    const std::vector<QByteArray> parts = pieces(Codepage::toAnsi(Message), m_LogRecSize - kStampSize - 2);

    const QString path = m_LogPath + m_LogFileName;
    struct stat st;
    // Twice at most: a file deleted or replaced since it was opened (the
    // data folder refreshed) has no name any more; the one now under the
    // name is opened and written instead. Checked under the lock, as
    // another writer replaces it under the lock too.
    for (int attempt = 0;; ++attempt) {
        if (!openFile(path))
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                closeFile();
                return;
            }
        }
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            closeFile();
            return;
        }
        if (st.st_nlink > 0)
            break;
        closeFile();
        if (attempt > 0)
            return;
    }
    struct Unlocker {
        clsLog *log;
        bool failed = true;
        ~Unlocker()
        {
            if (failed)
                log->closeFile(); // also releases the lock
            else
                ::flock(log->m_fd, LOCK_UN);
        }
    } unlocker{this};
    const int fd = m_fd;

    qint32 last = 0;
    bool fresh = st.st_size < kHeaderSize;
    if (!fresh) {
        char h[kHeaderSize];
        if (::pread(fd, h, kHeaderSize, 0) != kHeaderSize)
            return;
        const qint32 count = qFromLittleEndian<qint32>(h);
        const qint32 recSize = qFromLittleEndian<qint32>(h + 4);
        last = qFromLittleEndian<qint32>(h + 8);
        // A header from another writer's layout, or one torn or damaged,
        // would put records anywhere: start the ring again.
        if (count != m_MaxLogCnt || recSize != m_LogRecSize || last < 0 || last > count
            || std::memcmp(h + 12, kHeaderEnd, 4) != 0) {
            if (::ftruncate(fd, 0) != 0)
                return;
            fresh = true;
        }
    }
    if (fresh) {
        last = 0;
        const QByteArray h = header(m_MaxLogCnt, m_LogRecSize, 0);
        if (!writeAt(fd, h.constData(), h.size(), 0))
            return;
    }

    QByteArray record;
    record.reserve(m_LogRecSize);
    for (const QByteArray &piece : parts) {
        record = stamp + piece + "\r\n";
        last = last >= m_MaxLogCnt ? 1 : last + 1;
        if (!writeAt(fd, record.constData(), record.size(), kHeaderSize + qint64(last - 1) * m_LogRecSize))
            return;
        const QByteArray h = header(m_MaxLogCnt, m_LogRecSize, last);
        if (!writeAt(fd, h.constData(), h.size(), 0))
            return;
    }
    unlocker.failed = false;
}
