// Times the wizard's first screens: showing the start screen, the mode
// screen and the common settings screen (each hidden and shown again, as
// the main window changes steps), and a full refresh of the common settings
// screen's register map with 31 instruments. Prints the best and the median
// of each, and the ratio to the target of 50 ms. Run by hand.
#include "ScreenTiming.h"

#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "screens/wizard/uscStep2.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QLineEdit>

using namespace transfertest;

using benchtiming::showAgain;

namespace {

constexpr double kTargetMs = 50.0;

bool timeIt(const char *name, const std::function<void()> &what) { return benchtiming::timeIt(name, what, kTargetMs); }

// Shows the screen again inside host, as the main window does.
} // namespace

int main(int argc, char **argv)
{
    benchtiming::BenchStart bench(argc, argv);
    if (!benchtiming::installDataSet(bench.home))
        return 1;
    auto data = freshSettings(kNormal);

    QWidget host;
    host.resize(1020, 560);
    auto *start = new uscStep1(&host);
    auto *modes = new uscModeSelect(&host);
    modes->readVersionFile = &mdlMain::readVersionFile;
    auto *common = new uscStep2(&host);
    for (StepScreen *s : std::initializer_list<StepScreen *>{start, modes, common}) {
        s->m_DevData = data.get();
        s->resize(1000, 540);
        s->hide();
    }
    host.show();

    bool ok = true;
    start->show();
    ok &= timeIt("show uscStep1 (16 ports listed)", [&] { showAgain(start); });
    start->hide();
    modes->show();
    ok &= timeIt("show uscModeSelect (3 version files read)", [&] { showAgain(modes); });
    modes->hide();
    data->setDeviceCount("31");
    common->show();
    ok &= timeIt("show uscStep2 (31 instruments)", [&] { showAgain(common); });
    ok &= timeIt("refresh the register map of uscStep2 (31)", [&] {
        // A new trigger address: every address of the map changes.
        data->mTriggerAdr = data->mTriggerAdr == 200 ? 3000 : 200;
        data->mDummyDeviceCount = 31;
        common->refreshDisplay();
    });
    const bool filled = common->DecriptionData.value(14)->text() == data->WriteTable2();
    if (ok && filled)
        std::printf("all within %.0f ms\n", kTargetMs);
    else
        std::printf("OVER THE TARGET (or the map was not filled)\n");
    return ok && filled ? 0 : 1;
}
