// Ticks, sleeping with the message loop running, the stopwatch, the window
// message queue and hook, the library's trace messages, and process start
// and wait.
#include "library/WindowMessageEvent.h"
#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SystemTest : public ::testing::Test
{
protected:
    SystemTest() { gLib().Initialize(); }
    ~SystemTest() override
    {
        gLib().unhookWindow(nullptr);
        gLib().setLogs(nullptr, nullptr);
        gLib().Initialize();
    }
};

// Records the events that reach it, as the window's own handler would.
class Window : public QObject
{
public:
    QList<int> seen;
    bool event(QEvent *e) override
    {
        seen << int(e->type());
        return true;
    }
};

void send(QObject *to, int type, qint32 w, qint32 l)
{
    WindowMessageEvent e(type, w, l);
    QCoreApplication::sendEvent(to, &e);
}

TEST_F(SystemTest, TicksRiseAndSleepKeepsTheMessageLoopRunning)
{
    const quint32 t0 = gLib().win32GetTickCount();
    bool timerRan = false;
    QTimer::singleShot(5, [&] { timerRan = true; });
    gLib().win32Sleep(50);
    const quint32 slept = gLib().win32GetTickCount() - t0;
    EXPECT_GE(slept, 49u);
    EXPECT_LT(slept, 1000u);
    EXPECT_TRUE(timerRan) << "the message loop stood still during the sleep";

    QElapsedTimer t;
    t.start();
    gLib().win32Sleep(0);
    gLib().win32Sleep(-5);
    EXPECT_LT(t.elapsed(), 20);
}

TEST_F(SystemTest, TickDifferencesSurviveTheWrap)
{
    // Differences are taken in 32-bit unsigned arithmetic, so a reading
    // after the count wrapped still gives the time between.
    const quint32 before = 0xFFFFFFF0u, after = 0x00000010u;
    EXPECT_EQ(quint32(after - before), 0x20u);
}

TEST_F(SystemTest, StopwatchStartsAtZero)
{
    // Initialize does not reset the stopwatch; a new object has never run it.
    clsLibrary lib;
    EXPECT_EQ(lib.getStopWatch(), 0u);
    lib.win32Sleep(30);
    const quint32 lap = lib.getStopWatch();
    EXPECT_GE(lap, 29u);
    EXPECT_LT(lap, 1000u);
    EXPECT_LT(lib.getStopWatch(), 20u);
    EXPECT_FALSE(lib.IsIDE());
    EXPECT_FALSE(lib.IsIDE());
}

TEST_F(SystemTest, HookedWindowQueuesItsPrivateMessagesInOrder)
{
    Window win;
    gLib().hookWindow(&win);
    send(&win, QEvent::User + 25, 10, 20);
    QEvent paint(QEvent::Paint);
    QCoreApplication::sendEvent(&win, &paint);
    send(&win, QEvent::User + 26, -1, 0x7FFFFFFF);
    QEvent plain(QEvent::Type(QEvent::User + 27));
    QCoreApplication::sendEvent(&win, &plain);

    EXPECT_EQ(win.seen, QList<int>{QEvent::Paint}) << "private messages reached the window, or the paint did not";

    struct Out {
        qint32 serial, msg, w, l;
    };
    // Serials count on from the messages taken before (in earlier tests too).
    const Out expected[] = {
        {1, QEvent::User + 25, 10, 20},
        {2, QEvent::User + 26, -1, 0x7FFFFFFF},
        {3, QEvent::User + 27, 0, 0},
    };
    qint32 base = -1;
    for (const Out &e : expected) {
        qint32 m = 0, w = 0, l = 0;
        const qint32 serial = gLib().pullWMsg(m, w, l);
        if (base < 0)
            base = serial - 1;
        EXPECT_EQ(serial - base, e.serial);
        EXPECT_EQ(m, e.msg);
        EXPECT_EQ(w, e.w);
        EXPECT_EQ(l, e.l);
    }
    qint32 m = 5, w = 6, l = 7;
    EXPECT_EQ(gLib().pullWMsg(m, w, l), 0);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(l, 7);
}

TEST_F(SystemTest, UnhookStopsQueuingAndSerialsKeepRising)
{
    Window first, second;
    gLib().hookWindow(&first);
    gLib().hookWindow(&second);  // one at a time: the first stays hooked
    send(&second, QEvent::User + 1, 0, 0);
    EXPECT_EQ(second.seen.size(), 1);
    send(&first, QEvent::User + 1, 1, 1);
    EXPECT_TRUE(first.seen.isEmpty());
    qint32 m, w, l;
    const qint32 taken = gLib().pullWMsg(m, w, l);
    EXPECT_GT(taken, 0);

    gLib().unhookWindow(&first);
    send(&first, QEvent::User + 2, 0, 0);
    EXPECT_EQ(first.seen.size(), 1) << "the window stayed hooked";
    gLib().pushWMsg(1030, 0, 0);
    EXPECT_EQ(gLib().pullWMsg(m, w, l), 0) << "a message was queued without a queue";

    gLib().hookWindow(&second);
    send(&second, QEvent::User + 3, 3, 4);
    send(&second, QEvent::User + 4, 5, 6);
    EXPECT_EQ(gLib().pullWMsg(m, w, l), taken + 1);
    EXPECT_EQ(m, QEvent::User + 3);
    EXPECT_EQ(gLib().pullWMsg(m, w, l), taken + 2);
    EXPECT_EQ(m, QEvent::User + 4);
}

TEST_F(SystemTest, AHookedWindowThatGoesAwayIsReleased)
{
    auto *win = new Window;
    gLib().hookWindow(win);
    delete win;
    Window next;
    gLib().hookWindow(&next);
    send(&next, QEvent::User + 1, 0, 0);
    EXPECT_TRUE(next.seen.isEmpty());
}

TEST_F(SystemTest, TraceMessagesGoToTheLogHandedIn)
{
    TempHome home;
    QDir().mkpath(home.path() + "/log");
    clsLog trace;
    trace.setLogPath(home.path() + "/log");
    trace.setLogFileName("trace.log");
    gLib().setLogs(nullptr, &trace);
    qint32 m, w, l;
    while (gLib().pullWMsg(m, w, l) != 0) {
    }
    gLib().pushWMsg(1025, -3, 77);
    const qint32 serial = gLib().pullWMsg(m, w, l);
    QFile f(home.path() + "/log/trace.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    EXPECT_TRUE(log.contains("[LibraryTrace][WindowMessageRecieve]No:" + QByteArray::number(serial)
                             + "uMsg:1025wParam:-3lParam:77"))
        << log.constData();
}

TEST_F(SystemTest, WaitingForAProcessIsBounded)
{
    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached("sleep", {"0.3"}, QString(), &pid));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(gLib().win32WaitForSingleObject(pid, 20), 258);
    EXPECT_LT(t.elapsed(), 250);
    EXPECT_EQ(gLib().win32WaitForSingleObject(pid, 5000), 0);
    EXPECT_LT(t.elapsed(), 3000);

    EXPECT_EQ(gLib().win32WaitForSingleObject(0, 10), -1);
    EXPECT_EQ(gLib().win32WaitForSingleObject(-5, 10), -1);
    EXPECT_EQ(gLib().win32WaitForSingleObject(0x7FFFFFF0, 10), -1);
}

TEST_F(SystemTest, ShellExPassesTheFileAsOneAbsolutePathWithoutAShell)
{
    TempHome home;
    // A stand-in opener that records its arguments, one per line.
    const QString bin = home.path() + "/bin";
    QDir().mkpath(bin);
    {
        QFile script(bin + "/xdg-open");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$HOME/args\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(home.path());

    const qint64 pid = gLib().shellEx(nullptr, "-x; touch injected");
    EXPECT_GT(pid, 0);
    EXPECT_EQ(gLib().win32WaitForSingleObject(pid, 5000), 0);
    QFile args(home.path() + "/args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), (home.path() + "/-x; touch injected\n").toLocal8Bit());
    EXPECT_FALSE(QFile::exists(home.path() + "/injected"));

    EXPECT_EQ(gLib().shellEx(nullptr, ""), 0);
    qputenv("PATH", bin.toLocal8Bit() + "/none");
    EXPECT_EQ(gLib().shellEx(nullptr, "a.txt"), 0) << "no opener, yet a process id";

    QDir::setCurrent(cwd);
    qputenv("PATH", oldPath);
}

} // namespace
