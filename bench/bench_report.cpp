// Times the report export of the largest configurations (31 instruments;
// Simple R/W mode with 200 + 200 list entries and hexadecimal registers),
// with the shipped data set and templates in a private data folder. Run by
// hand; prints medians against the targets: CSV export <= 50 ms, an Excel
// export including the start of its own office <= 3 s, and the share of
// that time the office start takes.
#include "../tests/model/SettingsFixture.h"

#include "model/report/CalcPlugin.h"
#include "model/report/ReportExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The test fixture's data folder and full configurations, outside a test.
struct Bench : SettingsTest {
    using SettingsTest::full;
    using SettingsTest::home;
    void TestBody() override {}
    void templates() { copyTree(sourceDir() + QStringLiteral("/data/ExcelBase"), QStringLiteral("ExcelBase")); }
};

// Notes how long each office start takes.
class TimedStart : public SpreadsheetProvider
{
public:
    explicit TimedStart(CalcPlugin &p) : m_p(p) {}
    bool available() override { return m_p.available(); }
    SpreadsheetApp *start(QString &sError) override
    {
        QElapsedTimer t;
        t.start();
        SpreadsheetApp *a = m_p.start(sError);
        startMs.push_back(double(t.nsecsElapsed()) / 1e6);
        return a;
    }
    std::vector<double> startMs;

private:
    CalcPlugin &m_p;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Bench b;
    b.templates();
    const qint32 modes[] = {kNormal, kSimple, kCompatible};
    const char *names[] = {"Normal", "Simple R/W", "Compatible"};
    for (int m = 0; m < 3; ++m) {
        resetGlobals();
        auto d = Bench::full(modes[m]);
        ReportExport ex(*d);
        std::vector<double> ms;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            if (!ex.SaveEx(b.home.file(QStringLiteral("bench.csv")))) {
                std::printf("CSV export failed: %s\n", qPrintable(ex.errorString()));
                return 1;
            }
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("CSV export, %-10s: median %7.2f ms  (target 50 ms, %.2f of it)\n", names[m], median(ms),
                    median(ms) / 50.0);
    }

    CalcPlugin plugin(QCoreApplication::applicationDirPath() + QStringLiteral("/libtarnix_calc.so"));
    if (!plugin.available()) {
        std::printf("Excel export: not measured (%s)\n", qPrintable(plugin.whyUnavailable()));
        return 0;
    }
    TimedStart timed(plugin);
    resetGlobals();
    auto d = Bench::full(kSimple);
    ReportExport ex(*d);
    ex.setSpreadsheetProvider(&timed);
    std::vector<double> total;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!ex.SaveEx(b.home.file(QStringLiteral("bench.xls")))) {
            std::printf("Excel export failed: %s\n", qPrintable(ex.errorString()));
            return 1;
        }
        total.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double all = median(total), start = median(timed.startMs);
    std::printf("Excel export, Simple R/W: median %7.0f ms  (target 3000 ms, %.2f of it); office start %5.0f ms "
                "= %.0f %% of the export\n",
                all, all / 3000.0, start, 100.0 * start / all);
    return 0;
}
