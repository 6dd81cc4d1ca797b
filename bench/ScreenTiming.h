#pragma once
// What the screen benchmarks share: a private home with the shipped data
// set under a Qt application, and the timing of one action run again and
// again, printed as best, median and the ratio to its target.
#include "library/gui/PaintThreads.h"
#include "screens/transfer/TransferFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchtiming {

// The start of every screen benchmark: the offscreen platform unless the
// caller chose one, the Qt application (painting as the program sets it
// up) and a private home (empty).
struct BenchStart {
    BenchStart(int &argc, char **argv) : platformChosen(offscreenUnlessChosen()), app(argc, argv)
    {
        PaintThreads::limit();
    }

    bool platformChosen;
    QApplication app;
    TempHome home;

private:
    static bool offscreenUnlessChosen()
    {
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return true;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return false;
    }
};

// Shows the screen again inside its host, as the main window does when it
// changes steps.
inline void showAgain(QWidget *screen)
{
    screen->hide();
    screen->show();
}

// Times `what` runs times, what it leaves to the event loop included
// (`before`, when given, runs untimed ahead of each); prints best and
// median; true when the median is within targetMs.
inline bool timeIt(const char *name, const std::function<void()> &what, double targetMs, int runs = 25,
                   const std::function<void()> &before = {})
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        what();
        QCoreApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-52s best %7.3f ms  median %7.3f ms  ratio %.3f\n", name, ms.front(), median, median / targetMs);
    return median <= targetMs;
}

// The globals reset and the shipped data set installed in home; false,
// said on stderr, when it could not be.
inline bool installDataSet(const TempHome &home)
{
    resetGlobals();
    if (transfertest::installData(home))
        return true;
    std::fprintf(stderr, "the data set could not be installed\n");
    return false;
}

} // namespace benchtiming
