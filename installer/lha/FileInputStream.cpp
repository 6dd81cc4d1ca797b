#include "installer/lha/FileInputStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kBufSize = 64 * 1024;
}

FileInputStream::~FileInputStream()
{
    close();
}

bool FileInputStream::open(const std::string &path)
{
    close();
    m_path = path;
    m_error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = e ? e : EINVAL;
        m_error = path + ": " + std::strerror(errno);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    m_pos = 0;
    m_buf.resize(kBufSize);
    m_bufStart = 0;
    m_bufLen = 0;
    return true;
}

void FileInputStream::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = m_pos = 0;
    m_bufLen = 0;
}

size_t FileInputStream::read(void *buf, size_t n)
{
    if (m_fd < 0)
        return 0;
    auto *out = static_cast<unsigned char *>(buf);
    size_t done = 0;
    while (done < n && m_pos < m_size) {
        if (m_pos >= m_bufStart && m_pos < m_bufStart + m_bufLen) {
            size_t off = static_cast<size_t>(m_pos - m_bufStart);
            size_t take = std::min(n - done, m_bufLen - off);
            std::memcpy(out + done, m_buf.data() + off, take);
            done += take;
            m_pos += take;
            continue;
        }
        // Large reads (the stored copy, the decoders' input) go straight to
        // the caller's buffer.
        if (n - done >= kBufSize) {
            ssize_t r = pread(m_fd, out + done, n - done, static_cast<off_t>(m_pos));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                readFailed(r);
                break;
            }
            done += static_cast<size_t>(r);
            m_pos += static_cast<uint64_t>(r);
            continue;
        }
        ssize_t r = pread(m_fd, m_buf.data(), kBufSize, static_cast<off_t>(m_pos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            readFailed(r);
            break;
        }
        m_bufStart = m_pos;
        m_bufLen = static_cast<size_t>(r);
    }
    return done;
}

void FileInputStream::readFailed(ssize_t result)
{
    // 0 before the size fixed at open: the file was cut short meanwhile.
    m_error = m_path + ": " + (result < 0 ? std::strerror(errno) : "the file ended early") + " at offset "
              + std::to_string(m_pos);
}

bool FileInputStream::seek(uint64_t pos)
{
    if (m_fd < 0 || pos > m_size)
        return false;
    m_pos = pos;
    return true;
}
