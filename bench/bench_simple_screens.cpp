// Times the Simple R/W screens at their largest: a 200-entry write list
// filled by typed reference numbers (each one as the grid reports a
// committed edit), showing the list editor with 200 entries in use, and
// showing the confirmation screen with 31 instruments and 400 entries and
// filling its list tab. Prints the best and the median of each and the ratio
// to the target of 50 ms. Run by hand.
#include "ScreenTiming.h"
#include "screens/transfer/TransferFixture.h"

#include "screens/simple/uscStep4S.h"
#include "screens/simple/uscStepSimple.h"
#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QTabBar>

#include <cstdio>

using namespace transfertest;

using benchtiming::showAgain;

namespace {

constexpr double kTargetMs = 50.0;
constexpr int kRuns = 15;

} // namespace

int main(int argc, char **argv)
{
    benchtiming::BenchStart bench(argc, argv);
    if (!benchtiming::installDataSet(bench.home))
        return 1;
    auto data = freshSettings(kSimple);
    data->setDeviceCount("31");
    data->DregCalc();
    const QStringList refs = data->RefDic().RefToCatParam.value(data->GetDeviceData(1)->DeviceName).keys();

    QWidget host;
    host.resize(1020, 560);
    auto *lists = new uscStepSimple(&host);
    auto *confirm = new uscStep4S(&host);
    for (StepScreen *s : std::initializer_list<StepScreen *>{lists, confirm}) {
        s->m_DevData = data.get();
        s->resize(1000, 540);
        s->hide();
    }
    host.show();

    bool ok = true;
    lists->setScrRWMode(0);
    SpreadGrid *g = lists->vaSpread3;
    ok &= benchtiming::timeIt(
        "fill 200 write-list entries by typed references",
        [&] {
            for (int r = 1; r <= 200; ++r) {
                g->setText(4, r, refs.at(r % refs.size()));
                emit g->changed(4, r);
            }
        },
        kTargetMs, kRuns,
        [&] {
            data->ClearRWData();
            showAgain(lists);
        });
    const bool filled = data->UseWCount() == 200;
    ok &= benchtiming::timeIt("show uscStepSimple with 200 entries in use", [&] { showAgain(lists); }, kTargetMs, kRuns);
    lists->hide();

    // The read list as full as the write list.
    for (qint32 i = 1; i <= 200; ++i) {
        clsRWData &e = *data->GetRData(i);
        e = *data->GetWData(i);
        e.Mode = 1;
    }
    confirm->show();
    ok &= benchtiming::timeIt("show uscStep4S with 31 instruments, 400 entries", [&] { showAgain(confirm); },
                              kTargetMs, kRuns);
    ok &= benchtiming::timeIt("uscStep4S: the write-list tab (200 rows)", [&] { confirm->TabStrip1_Click(2); },
                              kTargetMs, kRuns);
    if (ok && filled)
        std::printf("all within %.0f ms\n", kTargetMs);
    else
        std::printf("OVER THE TARGET (or the list was not filled)\n");
    return ok && filled ? 0 : 1;
}
