// Times the largest send (31 instruments in Simple R/W mode, 437 frames)
// through the send step against the device simulator paced at 19200 baud
// over a pseudo-terminal, where the line, not the program, should set the
// pace. The wire time is what the frames and replies need at 10 bits a
// character; our CPU is the time all of the program's threads spent: the
// process's CPU time less the simulator's thread (it runs in the same
// process), so the threads Qt paints with count as well; the GUI thread's
// share is printed beside it. Prints, per run and as the
// median of the runs, wall time / wire time and our CPU / wire time; then
// the same for one send through the link alone, without the screen.
// Run by hand (about 10 s a run); the targets are 1.02 and 0.01.
// Usage: bench_line_speed [runs] (default 5: the machine's own noise moves
// single runs by as much as half).
#include "SendBench.h"

#include "library/clsLibrary.h"
#include "library/gui/PaintThreads.h"
#include "link/TransferPlan.h"
#include "link/TransferRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kBaud = 19200;
constexpr double kWallTarget = 1.02;
constexpr double kCpuTarget = 0.01;

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    ::clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts the paint events of the widgets it watches, one count each.
class PaintCounter : public QObject
{
public:
    void watch(QWidget *w, const char *name)
    {
        m_watched.push_back({w, name, 0});
        w->installEventFilter(this);
    }
    void clear()
    {
        for (Watched &w : m_watched)
            w.paints = 0;
    }
    void print() const
    {
        std::printf("        paints:");
        for (const Watched &w : m_watched)
            std::printf(" %s %d", w.name, w.paints);
        std::printf("\n");
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            for (Watched &w : m_watched)
                if (w.widget == o)
                    ++w.paints;
        return false;
    }

private:
    struct Watched
    {
        QObject *widget;
        const char *name;
        int paints;
    };
    std::vector<Watched> m_watched;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PaintThreads::limit(); // as the program starts
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    sendbench::SendBench b;
    if (!b.setUp(kBaud))
        return 1;
    uscSend &screen = *b.screen;
    Kv4dSim &sim = b.sim;
    const int frames = b.frames;
    PaintCounter paints;
    paints.watch(screen.Text1->viewport(), "traffic");
    paints.watch(screen.Text1->verticalScrollBar(), "scroll-bar");
    paints.watch(screen.ProgressBar1, "bar");
    paints.watch(screen.Label2, "status");

    // One send by `send`: its wall time, our CPU (all threads but the
    // simulator's, and the GUI thread alone), the characters on the line
    // and their wire time.
    struct Timed
    {
        double wall, cpu, guiCpu, wire;
        qint64 chars;
    };
    auto timeSend = [&sim](const std::function<void()> &send) {
        sim.clearFrames();
        QElapsedTimer t;
        t.start();
        const double sim0 = sim.cpuSeconds();
        const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        send();
        const double gui = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0;
        const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        const double wall = double(t.nsecsElapsed()) / 1e9;
        Timed r{wall, process - (sim.cpuSeconds() - sim0), gui, 0, 0};
        for (const Kv4dSim::Frame &f : sim.frames())
            r.chars += f.bytes.size() + f.reply.size();
        r.wire = double(r.chars) * 10.0 / kBaud;
        return r;
    };

    std::vector<double> wallRatio, cpuRatio, guiRatio;
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        paints.clear();
        const Timed r = timeSend([&] { screen.TransData(); });
        const double wall = r.wall, cpu = r.cpu, wire = r.wire;
        guiRatio.push_back(r.guiCpu / wire);
        const qint64 chars = r.chars;
        const bool ok = screen.Label2->text() == gLib().tranStr(QStringLiteral("SettingSuccess"))
            && sim.frameCount() == frames;
        failed += ok ? 0 : 1;
        wallRatio.push_back(wall / wire);
        cpuRatio.push_back(cpu / wire);
        std::printf("run %d: %d frames, %lld characters, wire %.3f s, wall %.3f s, our CPU %.3f s%s\n", run + 1,
                    sim.frameCount(), static_cast<long long>(chars), wire, wall, cpu, ok ? "" : qPrintable(QStringLiteral(" (FAILED: %1)").arg(screen.Label2->text())));
        std::printf("        wall / wire %.4f   CPU / wire %.4f (GUI thread %.4f)\n", wallRatio.back(),
                    cpuRatio.back(), guiRatio.back());
        paints.print();
    }
    // The same send through the link alone, without a screen: the share of
    // the link and the transfer plan in the figure above.
    TransferRunner runner(*b.link);
    bool linkOk = false;
    const Timed l = timeSend([&] { linkOk = runner.run(TransferPlan::send(), *b.data, 1); });
    linkOk = linkOk && sim.frameCount() == frames;
    std::printf("link alone (no screen): wall / wire %.4f   CPU / wire %.4f (GUI thread %.4f)%s\n", l.wall / l.wire,
                l.cpu / l.wire, l.guiCpu / l.wire, linkOk ? "" : " (FAILED)");

    const double w = median(wallRatio);
    const double c = median(cpuRatio);
    std::printf("31-instrument Simple R/W send at %d baud, median of %d run(s)\n", kBaud, runs);
    std::printf("wall / wire: %.4f (target <= %.2f)\n", w, kWallTarget);
    std::printf("our CPU / wire: %.4f (target <= %.2f; GUI thread %.4f)\n", c, kCpuTarget, median(guiRatio));
    return failed == 0 && w <= kWallTarget && c <= kCpuTarget ? 0 : 2;
}
