#include "PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

void makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
}

// One poll of the master plus a pass of the thread's events.
bool waitReadable(int fd, int ms)
{
    QCoreApplication::processEvents();
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    return r > 0 && (p.revents & POLLIN);
}

QByteArray readSome(int fd)
{
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    return n > 0 ? QByteArray(buf, static_cast<qsizetype>(n)) : QByteArray();
}

} // namespace

PtyPair::PtyPair()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_master = m_slave = -1;
        return;
    }
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    makeRaw(m_slave);
    makeRaw(m_master);
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    closeSlave();
    hangUp();
}

int PtyPair::takeMasterFd()
{
    const int fd = m_master;
    m_master = -1;
    return fd;
}

void PtyPair::closeSlave()
{
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}

void PtyPair::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

bool PtyPair::writeMaster(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return m_master >= 0;
}

QByteArray PtyPair::readMaster(int timeoutMs)
{
    QByteArray out;
    if (m_master < 0)
        return out;
    QElapsedTimer t;
    t.start();
    while (out.isEmpty() && t.elapsed() < timeoutMs)
        if (waitReadable(m_master, 2))
            out += readSome(m_master);
    while (!out.isEmpty() && waitReadable(m_master, 5))
        out += readSome(m_master);
    return out;
}

QByteArray PtyPair::readMasterUntil(const QByteArray &end, int timeoutMs)
{
    QByteArray out;
    if (m_master < 0)
        return out;
    QElapsedTimer t;
    t.start();
    while (!out.contains(end) && t.elapsed() < timeoutMs)
        if (waitReadable(m_master, 2))
            out += readSome(m_master);
    return out;
}
