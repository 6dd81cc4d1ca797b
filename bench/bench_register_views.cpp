// Times opening each register-map view for 31 instruments: the view made
// and loaded (grid, language file), shown, its first layout pass run, and
// closed again. The language file is the one the views fill themselves on
// their first opening, as after the first run of the program. Prints the
// best and the median of each, and the ratio to the target of 50 ms. Run
// by hand.
#include "ScreenTiming.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "shell/contract/StepOwner.h"
#include "shell/frmAddresConf.h"
#include "shell/frmTable.h"
#include "shell/frmTrigger.h"
#include "shell/frmWriteTrigger.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kTargetMs = 50.0;
constexpr int kRuns = 25;
constexpr int kDevices = 31;

// An owner that opens nothing: the pages a view asks for are not timed.
class QuietOwner : public StepOwner
{
public:
    QWidget window;
    void CheckCommand(const QString &) override {}
    void RefreshForm() override {}
    void ShowTrigger(bool) override {}
    void ShowTable(bool) override {}
    void ShowCompCode() override {}
    void ShowReadTrigger() override {}
    void ShowVersion() override {}
    void translateWindow() override {}
    QString busyReason() const override { return QString(); }
    bool refreshUserData() override { return false; }
    QWidget *ownerWindow() override { return &window; }
};

bool timeIt(const char *name, const std::function<std::unique_ptr<QDialog>()> &open)
{
    // The first opening writes the language file's keys; it is shown on
    // its own and not counted against the target.
    QElapsedTimer first;
    first.start();
    open()->close();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QDialog> view = open();
        view->show();
        QCoreApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        view->close();
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-36s best %7.3f ms  median %7.3f ms  ratio %.3f  (first opening %.1f ms)\n", name, ms.front(),
                median, median / kTargetMs, firstMs);
    return median <= kTargetMs;
}

} // namespace

int main(int argc, char **argv)
{
    benchtiming::BenchStart bench(argc, argv);
    resetGlobals();
    gLib().Initialize();
    clsCommonData data;
    data.setDeviceCount(QString::number(kDevices));
    QuietOwner owner;
    owner.window.show();

    bool ok = true;
    ok &= timeIt("frmTrigger (Normal, 31)", [&] {
        return std::make_unique<frmTrigger>(&owner, data, kDevices, data.mTriggerAdr, false, data.KV4Version());
    });
    ok &= timeIt("frmTrigger (Simple R/W, 31)", [&] {
        return std::make_unique<frmTrigger>(&owner, data, kDevices, data.mTriggerAdr, true, data.KV4Version());
    });
    ok &= timeIt("frmTable (Normal, 31: 186 rows)",
                 [&] { return std::make_unique<frmTable>(&owner, data, true, kDevices, data.mTriggerAdr, false); });
    ok &= timeIt("frmTable (Simple R/W, 31: 93 rows)",
                 [&] { return std::make_unique<frmTable>(&owner, data, true, kDevices, data.mTriggerAdr, true); });
    ok &= timeIt("frmAddresConf (31)",
                 [&] { return std::make_unique<frmAddresConf>(&owner, data, kDevices, data.mlCompCode, true); });
    ok &= timeIt("frmWriteTrigger (31: 312 rows)",
                 [&] { return std::make_unique<frmWriteTrigger>(&owner, data, kDevices, data.mlWriteTrigAdr); });
    if (ok)
        std::printf("all within %.0f ms\n", kTargetMs);
    else
        std::printf("OVER THE TARGET\n");
    return ok ? 0 : 1;
}
