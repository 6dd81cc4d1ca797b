// Times the confirmation screen of Normal and Compatible mode with 31
// instruments of the shipped library: showing it (every instrument row
// built again from the settings, as each showing does) and one edit with
// what it recomputes: the error register (the summary and the register
// areas rewritten) and a category choice (the row's model and type lists
// rebuilt, the definition read, the start delay found again). Prints the
// best and the median of each, and the ratio to the target of 50 ms. Run
// by hand.
#include "ScreenTiming.h"

#include "model/DeviceMode.h"
#include "screens/wizard/uscStep4.h"
#include "shell/contract/SpreadGrid.h"

#include <QApplication>

using namespace transfertest;
using benchtiming::timeIt;

namespace {
constexpr double kTargetMs = 50.0;
} // namespace
int main(int argc, char **argv)
{
    benchtiming::BenchStart bench(argc, argv);
    if (!benchtiming::installDataSet(bench.home))
        return 1;
    bool ok = true;
    bool filled = true;
    for (const qint32 mode : {kNormal, kCompatible}) {
        auto data = sampleConfig(mode, 31);
        QWidget host;
        host.resize(1020, 560);
        auto *screen = new uscStep4(&host);
        screen->m_DevData = data.get();
        screen->resize(1000, 540);
        host.show();
        const char *modeName = mode == kNormal ? "Normal" : "Compatible";
        char label[96];

        std::snprintf(label, sizeof label, "show uscStep4, 31 rows built (%s)", modeName);
        ok &= timeIt(label, [&] {
            screen->hide();
            screen->show();
        }, kTargetMs);
        filled &= screen->vaSpread3->MaxRows() == 31
                  && screen->vaSpread3->text(6, 31) == data->GetDeviceData(31)->lDReg()
                  && screen->vaSpread3->text(3, 31) == data->GetDeviceData(31)->DeviceName;

        std::snprintf(label, sizeof label, "edit the error register, recomputed (%s)", modeName);
        int value = 150;
        ok &= timeIt(label, [&] {
            value = value == 150 ? 160 : 150;
            screen->vaSpread1->setText(3, 3, QString::number(value));
            screen->vaSpread1_Change(3, 3);
        }, kTargetMs);
        filled &= screen->vaSpread1->text(3, 4) == QString::number(value + 1);

        std::snprintf(label, sizeof label, "choose a category in row 16, cascaded (%s)", modeName);
        int category = 0;
        ok &= timeIt(label, [&] {
            category = category == 0 ? 1 : 0;
            screen->vaSpread3->setListIndex(2, 16, category);
            screen->vaSpread3_ListChoice(2, 16);
        }, kTargetMs);
        filled &= data->GetDeviceData(16)->FolderIndex() == QString::number(category);
    }
    if (ok && filled)
        std::printf("all within %.0f ms\n", kTargetMs);
    else
        std::printf("OVER THE TARGET (or the grids were not filled)\n");
    return ok && filled ? 0 : 1;
}
