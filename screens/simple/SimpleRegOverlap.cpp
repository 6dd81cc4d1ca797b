#include "SimpleRegOverlap.h"

#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"

namespace {

constexpr qint32 kTabCommon = 1;
constexpr qint32 kTabRead = 2;
constexpr qint32 kTabWrite = 3;

SimpleRegOverlap hit(SimpleRegOverlap::Grid grid, qint32 row, qint32 tab)
{
    SimpleRegOverlap r;
    r.found = true;
    r.grid = grid;
    r.row = row;
    r.tab = tab;
    return r;
}

} // namespace

SimpleRegOverlap SimpleRegOverlap::find(clsCommonData &d)
{
    using G = SimpleRegOverlap::Grid;
    clsLog &log = gLog();
    const qint32 n = qBound(0, gLib().ToLong(d.DeviceCount(), 0), clsCommonData::kMaxDevice);
    const qint32 readCount = d.GetRDataMaxCount();
    const qint32 writeCount = d.GetWDataMaxCount();
    for (qint32 i = 1; i <= n; ++i) {
        log.LogWrite(QStringLiteral("checkDreg GetDeviceData") + QString::number(i));
        clsDeviceData *a = d.GetDeviceData(i);
        if (!a)
            continue;
        for (qint32 j = 1; j <= n; ++j) {
            if (j == i)
                continue;
            const clsDeviceData *b = d.GetDeviceData(j);
            if (!b)
                continue;
            log.LogWrite(QStringLiteral("checkDreg checkAdressOverlap") + QString::number(b->mlDReg));
            if (a->checkAdressOverlap(b->mlDReg, b->GetDregCount()))
                return hit(G::Instruments, j, kTabCommon);
        }
        const qint32 regs = a->GetDregCount();
        if (d.checkAdressOverlap(d.mRStartAdr, a->mlDReg, regs, readCount))
            return hit(G::List, 1, kTabRead);
        if (d.checkAdressOverlap(d.mWStartAdr, a->mlDReg, regs, writeCount))
            return hit(G::List, 1, kTabWrite);
    }
    log.LogWrite(QStringLiteral("checkDreg checkAdressOverlap"));
    // The two lists against each other, each as the registers it uses:
    // [start, start + n - 1]. An empty list uses none, wherever it starts.
    if (readCount > 0 && writeCount > 0) {
        if (d.mWStartAdr <= d.mRStartAdr) {
            if (d.checkAdressOverlap(d.mWStartAdr, d.mRStartAdr, readCount - 1, writeCount))
                return hit(G::List, 1, kTabRead);
        } else if (d.checkAdressOverlap(d.mRStartAdr, d.mWStartAdr, writeCount - 1, readCount)) {
            return hit(G::List, 1, kTabWrite);
        }
    }
    log.LogWrite(QStringLiteral("checkDreg End"));
    return {};
}
