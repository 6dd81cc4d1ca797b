#pragma once
// The timing loop of the screen benchmarks: runs a piece of work a number of
// times, lets the event loop finish what it left, and prints the best and
// the median against a target.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Times `what` `runs` times (`before` runs untimed ahead of each); prints
// best and median and the median's ratio to targetMs; true when the median
// is within the target.
inline bool timeIt(const char *name, double targetMs, int runs, const std::function<void()> &what,
                   const std::function<void()> &before = {})
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        what();
        // What the step change leaves to the event loop belongs to it.
        QCoreApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-52s best %7.3f ms  median %7.3f ms  ratio %.3f\n", name, ms.front(), median, median / targetMs);
    return median <= targetMs;
}

} // namespace bench
