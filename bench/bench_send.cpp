// Times a whole send of the largest configuration: 31 instruments in Simple
// R/W mode (90, 92, 40, 31 instruments, 200 + 200 list entries, 43, 44, 91)
// through the send step, with the device simulator answering at once over a
// pseudo-terminal. Prints the time of each run, the best and the median,
// and the frames per second. Run by hand; the target is a send of at most
// 0.5 s.
#include "SendBench.h"

#include "library/clsLibrary.h"
#include "library/gui/PaintThreads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kTargetMs = 500.0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PaintThreads::limit(); // as the program starts
    sendbench::SendBench b;
    if (!b.setUp(0))
        return 1;
    uscSend &screen = *b.screen;
    Kv4dSim &sim = b.sim;
    const int frames = b.frames;

    constexpr int kRuns = 7;
    std::vector<double> ms;
    int failed = 0;
    for (int run = 0; run < kRuns; ++run) {
        sim.clearFrames();
        QElapsedTimer t;
        t.start();
        screen.TransData();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        const bool ok = screen.Label2->text() == gLib().tranStr(QStringLiteral("SettingSuccess"))
            && sim.frameCount() == frames;
        failed += ok ? 0 : 1;
        std::printf("run %d: %.1f ms%s\n", run + 1, ms.back(), ok ? "" : " (FAILED)");
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("31-instrument Simple R/W send: %d frames\n", frames);
    std::printf("best %.1f ms   median %.1f ms   %.0f frames/s (median)\n", sorted.front(), median,
                double(frames) / (median / 1000.0));
    std::printf("median / %.0f ms target: %.2f\n", kTargetMs, median / kTargetMs);
    return failed == 0 && median <= kTargetMs ? 0 : 2;
}
