#include "DeviceOverlap.h"

#include "library/clsLibrary.h"
#include "model/clsCommonData.h"
#include "shell/contract/DialogPrompt.h"

DeviceOverlap::Pair DeviceOverlap::firstOverlap(clsCommonData &d)
{
    const qint32 n = qBound(1, gLib().ToLong(d.DeviceCount(), 1), clsCommonData::kMaxDevice);
    for (qint32 i = 1; i <= n; ++i) {
        const clsDeviceData *a = d.GetDeviceData(i);
        for (qint32 j = 1; j <= n; ++j) {
            if (j == i)
                continue;
            const clsDeviceData *b = d.GetDeviceData(j);
            if (a && b && a->checkAdressOverlap(b->mlDReg, b->GetDregCount()))
                return Pair{i, j};
        }
    }
    return Pair{};
}

bool DeviceOverlap::askGoOn(QWidget *owner)
{
    return DialogPrompt::askOverlapGoOn(owner);
}
