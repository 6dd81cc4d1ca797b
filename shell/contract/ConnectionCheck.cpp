#include "ConnectionCheck.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "link/TransferPlan.h"
#include "link/TransferRunner.h"

#include <QComboBox>

namespace {
const QString kComm = QStringLiteral("COMM");
const QString kLastCOMIndex = QStringLiteral("LastCOMIndex");
} // namespace

ConnectionCheck::Result ConnectionCheck::run(QComboBox &ports, clsCommonData &data, frmComm &link)
{
    if (ports.currentIndex() < 0) {
        const QSignalBlocker quiet(&ports);
        ports.setCurrentIndex(0);
    }
    const int index = ports.currentIndex();
    gLib().saveINIParam(kComm, kLastCOMIndex, QString::number(index));
    TransferRunner runner(link);
    Result r;
    r.accepted = runner.run(TransferPlan::connectionCheck(), data, index + 1);
    if (!r.accepted)
        r.portError = runner.lastReport().reason;
    return r;
}

int ConnectionCheck::lastPortIndex(int count, bool writeDefault)
{
    bool ok = false;
    const int last = gLib()
                         .loadINIParam(kComm, kLastCOMIndex, QStringLiteral("0"), QString(), !writeDefault)
                         .trimmed()
                         .toInt(&ok);
    return ok && last >= 0 && last < count ? last : -1;
}
