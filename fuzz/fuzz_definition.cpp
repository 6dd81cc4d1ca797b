// The instrument definition reader on any bytes: the input is written as
// the one model file of a private definition library, read directly and
// through an instrument slot, and every type is walked the way the screens,
// the register count and the overlap test walk it.
#include "model/clsDeviceData.h"
#include "model/clsDeviceInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

struct Library
{
    QString top;
    QString file;
    Library()
    {
        // A private per-user data folder, so the slot's library is ours.
        char tmpl[] = "/tmp/fuzz_definition.XXXXXX";
        const char *dir = mkdtemp(tmpl);
        if (!dir)
            std::abort();
        setenv("XDG_DATA_HOME", dir, 1);
        top = QString::fromLocal8Bit(dir);
        const QString root = QString::fromLocal8Bit(dir) + "/Tarnix/Data/01_Fuzz";
        QDir().mkpath(root);
        file = root + "/01_FUZZ.csv";
    }
    ~Library() { QDir(top).removeRecursively(); }
};

Library &library()
{
    static Library lib;
    return lib;
}

void walkType(const clsType &t)
{
    volatile qint64 sink = t.TypeNo + t.StartDelayTimer + t.CommDeviceChangeTimer + t.TransTimingTimer
        + t.NoResponseJudgmentTimer + t.TypeName().size() + t.RW.size();
    for (qint32 i = -1; i <= t.RefMax() + 1; ++i)
        sink = sink + t.GetRefNum(i) + t.GetRefNumCount(i) + t.ref(i).size();
    for (qint32 i = -1; i <= t.ScrMax() + 1; ++i)
        sink = sink + t.Scr(i).size();
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Library &lib = library();
    {
        QFile f(lib.file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    clsDeviceInfo info;
    info.readDeviceInfo(lib.file);
    for (qint32 i = -1; i <= info.TypeMax() + 1; ++i) {
        (void)info.CheckTypeIdx(i);
        if (const auto t = info.ParamType(i))
            walkType(*t);
    }

    static clsDeviceData slot;
    slot.setDeviceIndex(QStringLiteral("0"));
    for (qint32 t = -1; t <= slot.GetTypeMax() + 1; ++t) {
        slot.setTypeIndex(QString::number(t));
        if (const auto type = slot.GetTypeList(t))
            walkType(*type);
        const qint32 n = slot.GetDregCount();
        (void)slot.checkAdressOverlap(slot.mlDReg + n, n);
        (void)slot.checkAdressOverlap(INT32_MAX, n);
    }
    return 0;
}
