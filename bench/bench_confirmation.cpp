// Times the confirmation screen of Normal and Compatible mode with 31
// instruments of the shipped library: showing it (every instrument row
// built again from the settings, as each showing does) and one edit with
// what it recomputes: the error register (the summary and the register
// areas rewritten) and a category choice (the row's model and type lists
// rebuilt, the definition read, the start delay found again). Prints the
// best and the median of each, and the ratio to the target of 50 ms. Run
// by hand.
#include "screens/transfer/TransferFixture.h"

#include "model/DeviceMode.h"
#include "screens/wizard/uscStep4.h"
#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace transfertest;

namespace {

constexpr double kTargetMs = 50.0;
constexpr int kRuns = 25;

bool timeIt(const char *name, const std::function<void()> &what)
{
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        what();
        QCoreApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-52s best %7.3f ms  median %7.3f ms  ratio %.3f\n", name, ms.front(), median, median / kTargetMs);
    return median <= kTargetMs;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempHome home;
    resetGlobals();
    if (!installData(home)) {
        std::fprintf(stderr, "the data set could not be installed\n");
        return 1;
    }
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
        });
        filled &= screen->vaSpread3->MaxRows() == 31
                  && screen->vaSpread3->text(6, 31) == data->GetDeviceData(31)->lDReg()
                  && screen->vaSpread3->text(3, 31) == data->GetDeviceData(31)->DeviceName;

        std::snprintf(label, sizeof label, "edit the error register, recomputed (%s)", modeName);
        int value = 150;
        ok &= timeIt(label, [&] {
            value = value == 150 ? 160 : 150;
            screen->vaSpread1->setText(3, 3, QString::number(value));
            screen->vaSpread1_Change(3, 3);
        });
        filled &= screen->vaSpread1->text(3, 4) == QString::number(value + 1);

        std::snprintf(label, sizeof label, "choose a category in row 16, cascaded (%s)", modeName);
        int category = 0;
        ok &= timeIt(label, [&] {
            category = category == 0 ? 1 : 0;
            screen->vaSpread3->setListIndex(2, 16, category);
            screen->vaSpread3_ListChoice(2, 16);
        });
        filled &= data->GetDeviceData(16)->FolderIndex() == QString::number(category);
    }
    std::printf("%s\n", ok && filled ? "all within 50 ms" : "OVER THE TARGET (or the grids were not filled)");
    return ok && filled ? 0 : 1;
}
