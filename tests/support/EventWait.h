#pragma once
// Waiting on something the event loop brings about (a reply, a signal)
// without a nested QEventLoop, so a test that waits too long fails instead
// of hanging.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace testsupport {

// Runs the event loop until done() or the time is up; false when it is up.
inline bool pumpUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

} // namespace testsupport
