// Times saving and loading the largest setting file: Simple R/W mode, 31
// instruments, 200 + 200 list entries, hexadecimal registers. The shipped
// data set is installed in a private data folder first. Run by hand;
// prints the median of several runs in milliseconds against the 20 ms
// target. Opening a file as the main window does (the read-only check,
// the clearing, the load) is timed as well. The loads are timed twice: right after the data set was copied,
// and again once it has been left alone for a while, as an installed
// library is (the folder listings of a library that changed moments ago
// are never taken from memory).
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"

#include "library/mdlGlobals.h"
#include "platform/FileStamp.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr double kTargetMs = 20.0;

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

std::unique_ptr<clsCommonData> largest()
{
    auto d = std::make_unique<clsCommonData>();
    d->setDeviceMode(DeviceMode::SimpleRW);
    d->ClearData();
    gTrigRegKind = 1;
    gDataRegKind = 1;
    d->setDeviceCount(QStringLiteral("31"));
    const qint32 choice[4][3] = {{0, 0, 0}, {3, 0, 1}, {5, 1, 2}, {2, 1, 0}};
    for (qint32 i = 1; i <= 31; ++i) {
        clsDeviceData &s = *d->GetDeviceData(i);
        s.setFolderIndex(QString::number(choice[(i - 1) % 4][0]));
        s.setDeviceIndex(QString::number(choice[(i - 1) % 4][1]));
        s.setTypeIndex(QString::number(choice[(i - 1) % 4][2]));
    }
    d->DregCalc();
    d->calcMaxTimer();
    d->bCompCode = true;
    d->bReadTrigger = true;
    for (qint32 i = 1; i <= 200; ++i) {
        for (clsRWData *e : {d->GetWData(i), d->GetRData(i)}) {
            e->No = i;
            e->DevNo = (i - 1) % 31 + 1;
            e->DevName = d->GetDeviceData(e->DevNo)->DeviceName;
            e->ParamName = QStringLiteral(u"パラメータ%1").arg(i);
            e->RefNo = QString::number(30100 + i);
        }
    }
    return d;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char *what, const std::vector<double> &ms)
{
    const double m = median(ms);
    std::printf("  %-34s median %7.2f ms  (min %6.2f, max %6.2f)  %.2f of the %.0f ms target\n", what, m,
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), m / kTargetMs,
                kTargetMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempHome home;
    QElapsedTimer installed;
    installed.start();
    for (const char *lib : {"Data", "Data_c", "Data_ref"})
        copyTree(sourceDir() + "/data/" + lib, home.dataFolder() + u'/' + QLatin1String(lib));
    QDir().mkpath(home.dataFolder() + QStringLiteral("/Log"));

    auto d = largest();
    const QString file = home.file(QStringLiteral("largest.k4S"));
    const QString other = home.file(QStringLiteral("other.k4S"));

    std::vector<double> firstSave, save;
    QElapsedTimer t;
    for (int i = 0; i < kRuns; ++i) {
        QFile::remove(other);
        t.start();
        if (!d->save(other))
            std::printf("save failed: %s\n", qPrintable(d->errorString()));
        firstSave.push_back(double(t.nsecsElapsed()) / 1e6);
        t.start();
        d->save(file);
        save.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const auto loads = [&](std::vector<double> &load, std::vector<double> &loadSame) {
        for (int i = 0; i < kRuns; ++i) {
            auto e = std::make_unique<clsCommonData>();
            t.start();
            if (!e->load(file))
                std::printf("load failed: %s\n", qPrintable(e->errorString()));
            load.push_back(double(t.nsecsElapsed()) / 1e6);
            t.start();
            e->load(file);
            loadSame.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    };
    std::vector<double> load, loadSame, settledLoad, settledLoadSame, open;
    loads(load, loadSame);
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        if (!d->checkLoad(file))
            std::printf("check failed: %s\n", qPrintable(d->errorString()));
        d->ClearData();
        d->load(file);
        open.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const qint64 wait = FileStamp::kSettleMSecs + 100 - installed.elapsed();
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
    loads(settledLoad, settledLoadSame);

    std::printf("Setting file, Simple R/W, 31 instruments, 200 + 200 entries (%lld bytes), %d runs:\n",
                static_cast<long long>(QFileInfo(file).size()), kRuns);
    report("save into a new file", firstSave);
    report("save over the same file", save);
    report("load into a new object", load);
    report("load again into the same object", loadSame);
    report("open: check, clear, load", open);
    std::printf(" The data set left alone for %lld ms:\n", static_cast<long long>(FileStamp::kSettleMSecs));
    report("load into a new object", settledLoad);
    report("load again into the same object", settledLoadSame);
    return 0;
}
