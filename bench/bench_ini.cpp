// Times the INI layer on a file of 1,000 keys: the first read (parse), a
// cached read, rewriting one value (a whole-file atomic replace), filling an
// empty file key by key through the write-back of defaults, and one batch
// write of all keys. Run by hand; prints milliseconds.
#include "library/clsINI.h"
#include "platform/PrivateProfile.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

constexpr int kKeys = 1000;

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

QString keyName(int i) { return QStringLiteral("Key%1").arg(i); }
QString sectionName(int i) { return QStringLiteral("Section%1").arg(i / 50); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TempHome home;
    const QString dir = home.file("bench");
    QDir().mkpath(dir);

    // A file of 1,000 keys in 20 sections, as a language file looks.
    QByteArray text;
    for (int i = 0; i < kKeys; ++i) {
        if (i % 50 == 0)
            text += "[" + sectionName(i).toLatin1() + "]\r\n";
        text += keyName(i).toLatin1() + "=Value number " + QByteArray::number(i) + " with some text\r\n";
    }
    const QString path = dir + "/bench.ini";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(text);
    }

    clsINI ini;
    ini.setIniPath(dir);
    ini.setIniFileName("bench.ini");

    QElapsedTimer t;
    t.start();
    const QString first = ini.getIniData(sectionName(999), keyName(999), QString(), true);
    const double load = ms(t);

    t.restart();
    for (int i = 0; i < kKeys; ++i)
        ini.getIniData(sectionName(i), keyName(i), QString(), true);
    const double cachedAll = ms(t);

    t.restart();
    ini.putIniData(sectionName(500), keyName(500), QStringLiteral("changed"));
    const double saveOne = ms(t);

    constexpr int kUnchanged = 1000;
    t.restart();
    for (int i = 0; i < kUnchanged; ++i)
        ini.putIniData(sectionName(500), keyName(500), QStringLiteral("changed"));
    const double unchanged = ms(t) / kUnchanged;

    // Write-back of defaults into an empty file, as a first run fills a
    // language file.
    clsINI fresh;
    fresh.setIniPath(dir);
    fresh.setIniFileName("fresh.ini");
    t.restart();
    for (int i = 0; i < kKeys; ++i)
        fresh.getIniData(sectionName(i), keyName(i), QStringLiteral("Default %1").arg(i));
    const double fill = ms(t);

    QList<PrivateProfile::Entry> all;
    for (int i = 0; i < kKeys; ++i)
        all.append({sectionName(i), keyName(i), QStringLiteral("Batch %1").arg(i)});
    t.restart();
    const bool batchOk = PrivateProfile::writeStrings(dir + "/batch.ini", all);
    const double batch = ms(t);

    std::printf("INI of %d keys (%lld bytes), first value read: %s\n", kKeys, qlonglong(text.size()),
                qPrintable(first));
    std::printf("  load (first read, parse)          %8.3f ms   (target <= 50 ms)\n", load);
    std::printf("  %d cached reads                 %8.3f ms   (%.2f us each)\n", kKeys, cachedAll,
                cachedAll * 1000 / kKeys);
    std::printf("  save (one value, whole file)      %8.3f ms\n", saveOne);
    std::printf("  unchanged write (skipped)         %8.3f ms each\n", unchanged);
    std::printf("  fill empty file key by key        %8.3f ms   (%.3f ms per key)\n", fill, fill / kKeys);
    std::printf("  batch write of %d keys          %8.3f ms   %s\n", kKeys, batch, batchOk ? "" : "FAILED");
    return 0;
}
