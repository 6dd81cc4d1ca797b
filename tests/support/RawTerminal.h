#pragma once
// Opening the far end of a pseudo-terminal the way a device's own line
// behaves: raw (no echo, no line editing, no CR/LF translation) and
// non-blocking, so a test reads exactly the bytes that were sent.
#include <QString>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

// The descriptor (the caller closes it), or -1 when the path cannot be opened.
inline int openRawTerminal(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        termios t{};
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

} // namespace testsupport
