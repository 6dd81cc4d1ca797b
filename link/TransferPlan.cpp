#include "link/TransferPlan.h"

#include "library/clsLibrary.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"

#include <algorithm>

namespace {

constexpr qint32 kMaxInstruments = 31;

// The command code of a frame as sent: its first field without the STX.
QByteArray codeOf(const QByteArray &frame)
{
    QByteArray code = frame.left(frame.indexOf(','));
    code.replace('\x02', QByteArray());
    return code;
}

} // namespace

TransferPlan TransferPlan::send() { return TransferPlan(Kind::Send, false); }

TransferPlan TransferPlan::readBack(bool noCheck) { return TransferPlan(Kind::ReadBack, noCheck); }

TransferPlan TransferPlan::connectionCheck() { return TransferPlan(Kind::ConnectionCheck, false); }

bool TransferPlan::step(const clsCommonData &d, int index, Step *out) const
{
    if (index < 0 || !out)
        return false;
    const bool reading = m_kind == Kind::ReadBack;
    const bool check = reading && !m_noCheck;
    Step s;
    auto take = [&](const QByteArray &frame, bool bcc, Judge judge, bool normalize) {
        s.frame = frame;
        s.code = codeOf(frame);
        s.blockCheck = bcc;
        s.judge = judge;
        s.normalize = normalize && m_noCheck;
        *out = s;
        return true;
    };

    if (index == 0)
        return take(d.MakeCMDConnect(), false, reading || m_kind == Kind::ConnectionCheck ? Judge::Connect
                                                                                          : Judge::Status,
                    false);
    if (m_kind == Kind::ConnectionCheck)
        return false;
    if (index == 1)
        return reading ? take(d.MakeSetModeRead(), check, Judge::SetMode, true)
                       : take(d.MakeSetModeWrite(), false, Judge::Status, false);
    if (index == 2)
        return reading ? take(d.MakeCMDCommonRead(), check, Judge::Common, false)
                       : take(d.MakeCMDCommonWrite(), false, Judge::Status, false);

    const qint32 mode = d.DeviceMode();
    const bool simple = mode == DeviceMode::SimpleRW;
    const qint32 count = std::clamp(gLib().ToLong(d.DeviceCount(), 0), qint32(0), kMaxInstruments);
    const qint32 listLength = simple ? std::max(d.lMaxRWRegista, qint32(0)) : 0;
    int at = index - 3;

    if (at < count) {
        s.instrument = at + 1;
        return reading ? take(d.MakeCMDDeviceRead(at + 1), check, Judge::Device, true)
                       : take(d.MakeCMDDeviceWrite(at + 1), false, Judge::Status, false);
    }
    at -= count;
    for (qint32 list = 0; list < 2; ++list) {
        if (at < listLength) {
            s.listPosition = at + 1;
            return reading ? take(d.MakeCMDSimpleRead(list, at + 1), check, Judge::SimpleList, false)
                           : take(d.MakeCMDSimple(list, at + 1), false, Judge::Status, false);
        }
        at -= listLength;
    }
    // The program-controller triggers: a send carries them in Normal and
    // Simple R/W mode, a read-back reads them in Simple R/W mode only.
    const bool proCon = reading ? simple : mode != DeviceMode::Compatible;
    if (proCon) {
        if (at == 0)
            return reading ? take(d.MakeCMDProConRead(), check, Judge::ProCon, true)
                           : take(d.MakeCMDProCon(), false, Judge::Status, false);
        --at;
    }
    if (simple) {
        if (at == 0)
            return reading ? take(d.MakeCMDCompCodeRead(), check, Judge::CompCode, false)
                           : take(d.MakeCMDCompCode(), false, Judge::Status, false);
        --at;
    }
    if (at == 0)
        return take(d.MakeCMDDisConnect(), false, reading ? Judge::Exchange : Judge::Status, false);
    return false;
}

QList<TransferPlan::Step> TransferPlan::steps(const clsCommonData &d) const
{
    QList<Step> out;
    Step s;
    for (int i = 0; step(d, i, &s); ++i)
        out << s;
    return out;
}
