// Times 1,000 exchanges of the serial link with the device simulator
// answering at once over a pseudo-terminal: the whole exchange (wall time)
// and our own share of it, the CPU time of the link's thread (frame out,
// the reply wait, the block check and both log records; the device runs on
// a thread of its own). Run by hand; the target is an own share of at most
// 0.2 ms (median).
#include "Kv4dSim.h"
#include "library/clsINI.h"
#include "library/mdlGlobals.h"
#include "link/frmComm.h"
#include "platform/serial/ByteChannel.h"
#include "model/mdlComm.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double kTargetMs = 0.2;

constexpr int kExchanges = 1000;

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double quantileMs(std::vector<qint64> v, double q)
{
    std::sort(v.begin(), v.end());
    return double(v[static_cast<size_t>(q * double(v.size() - 1))]) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempHome home;
    resetGlobals();
    QDir().mkpath(home.dataFolder() + "/Log");

    Kv4dSim sim;
    QString why;
    if (!sim.start(&why)) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(why));
        return 1;
    }
    clsINI ini;
    ini.putIniData("COMM", "Port1", sim.slavePath());

    frmComm link;
    link.OpenComm(1);
    if (!link.channel()->isOpen()) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(sim.slavePath()));
        return 1;
    }

    const clsComm &c = gComm();
    const QByteArray connect = c.AddBccStr(c.vbStx + "90,1," + c.vbEtx);
    const QByteArray modeRead = c.AddBccStr(c.vbStx + "92,0," + c.vbEtx);

    for (int i = 0; i < 50; ++i) // warm-up: page in, fill caches
        link.Send(connect);

    std::vector<qint64> wall, own;
    wall.reserve(kExchanges);
    own.reserve(kExchanges);
    int failed = 0;
    for (int i = 0; i < kExchanges; ++i) {
        const bool read = i % 2 == 1;
        QElapsedTimer t;
        const qint64 cpu0 = threadCpuNs();
        t.start();
        const bool ok = link.Send(read ? modeRead : connect, read);
        wall.push_back(t.nsecsElapsed());
        own.push_back(threadCpuNs() - cpu0);
        failed += ok ? 0 : 1;
    }
    link.CloseComm();

    const double ownMedian = quantileMs(own, 0.5);
    std::printf("exchanges: %d (failed %d), alternating 90 write and 92 read with block check\n", kExchanges, failed);
    std::printf("exchange time  median %.3f ms   p90 %.3f ms   max %.3f ms\n", quantileMs(wall, 0.5),
                quantileMs(wall, 0.9), quantileMs(wall, 1.0));
    std::printf("our own share  median %.3f ms   p90 %.3f ms   max %.3f ms\n", ownMedian, quantileMs(own, 0.9),
                quantileMs(own, 1.0));
    std::printf("own share / %.1f ms target: %.2f\n", kTargetMs, ownMedian / kTargetMs);
    return failed == 0 && ownMedian <= kTargetMs ? 0 : 2;
}
