#include "ProcessControl.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <limits>
#include <unistd.h>

namespace {

// A process that has ended but is not yet reaped still answers kill(pid, 0);
// its state letter in /proc tells.
bool processRunning(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == EPERM;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return true;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

} // namespace

quint32 ProcessControl::win32GetTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    return quint32(ms);
}

void ProcessControl::win32Sleep(qint32 lMSec)
{
    if (lMSec <= 0)
        return;
    if (QAbstractEventDispatcher::instance(QThread::currentThread())) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(lMSec);
        loop.exec();
    } else {
        QThread::msleep(ulong(lMSec));
    }
}

qint64 ProcessControl::shellEx(QObject *hwnd, const QString &FileName)
{
    Q_UNUSED(hwnd);
    if (FileName.isEmpty())
        return 0;
    // An absolute path can never be read by the opener as one of its
    // options, whatever the name begins with.
    const QString file = QFileInfo(FileName).absoluteFilePath();
    qint64 pid = 0;
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {file}, QString(), &pid))
        return 0;
    return pid;
}

qint32 ProcessControl::win32WaitForSingleObject(qint64 lHandle, qint32 lTimeOut)
{
    constexpr qint32 Signalled = 0, TimedOut = 258, Failed = -1;
    if (lHandle <= 0 || lHandle > std::numeric_limits<pid_t>::max())
        return Failed;
    const pid_t pid = pid_t(lHandle);
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return Failed;
    QElapsedTimer t;
    t.start();
    const qint64 limit = qMax(0, lTimeOut);
    for (;;) {
        if (!processRunning(pid))
            return Signalled;
        const qint64 left = limit - t.elapsed();
        if (left <= 0)
            return TimedOut;
        QThread::msleep(ulong(qMin<qint64>(left, 5)));
    }
}
