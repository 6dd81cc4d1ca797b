#include "CommandSet.h"

#include "DeviceMode.h"
#include "PlcMaker.h"
#include "clsCommonData.h"
#include "mdlRegister.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"

#include <algorithm>
#include <limits>

// ---- builders ------------------------------------------------------------------

namespace {

// Categories, models and types travel counted from 1.
constexpr qint32 kCountedFromOne = 1;

// A choice index as the device counts it. Summed in 64 bits and kept to the
// 32-bit range: an index set from outside may be any number, and the sum
// must not overflow.
qint32 countedFromOne(const QString &index)
{
    const qint64 v = qint64(gLib().ToLong(index, 0)) + kCountedFromOne;
    return qint32(std::min<qint64>(v, std::numeric_limits<qint32>::max()));
}

// A reply element as text for the number conversions (replies of this
// protocol are ASCII; anything else simply reads as no number).
QString text(const QByteArray &field) { return QString::fromLatin1(field); }

// The element as a whole number when it is one.
bool wholeNumber(const QList<QByteArray> &f, qsizetype i, qint32 &value)
{
    return i >= 0 && i < f.size() && readWholeNumber(text(f.at(i)), value);
}

} // namespace

QByteArray CommandSet::frame(const clsCommonData &d, const QByteArray &body)
{
    return d.oComUtil.AddBccStr(d.oComUtil.vbStx + body + d.oComUtil.vbEtx);
}

QByteArray CommandSet::BoolToNum(bool b) { return b ? QByteArray("1") : QByteArray("0"); }

QByteArray CommandSet::MakeCMDConnect(const clsCommonData &d) { return frame(d, "90,1,"); }
QByteArray CommandSet::MakeCMDDisConnect(const clsCommonData &d) { return frame(d, "91,1,"); }

QByteArray CommandSet::MakeSetModeWrite(const clsCommonData &d)
{
    return frame(d, "92,1," + QByteArray::number(d.mlDeviceMode) + ',' + QByteArray::number(d.PLC) + ','
                 + QByteArray::number(gTrigRegKind) + ',' + QByteArray::number(gDataRegKind) + ',');
}

QByteArray CommandSet::MakeSetModeRead(const clsCommonData &d) { return frame(d, "92,0,"); }

QByteArray CommandSet::MakeCMDCommonWrite(const clsCommonData &d)
{
    const QByteArray head = d.oComUtil.PadNum(d.mlDeviceCount, 2) + ',' + d.oComUtil.PadNum(d.mlMaxTimer, 2) + ','
                            + d.oComUtil.PadNum(d.mOccuTriggerAdr, 5) + ',';
    switch (d.mlDeviceMode) {
    case DeviceMode::Normal:
        return frame(d, "00,1," + head + d.oComUtil.PadNum(d.mTriggerAdr, 5) + ',' + d.oComUtil.PadNum(d.mWDataAdr, 5)
                            + ',' + d.oComUtil.PadNum(d.mRDataAdr, 5) + ',');
    case DeviceMode::SimpleRW:
        return frame(d, "40,1," + head + d.oComUtil.PadNum(d.mWStartAdr, 5) + ',' + d.oComUtil.PadNum(d.mRStartAdr, 5)
                            + ',');
    case DeviceMode::Compatible:
        return frame(d, "50,1," + head + d.oComUtil.PadNum(d.mlWriteTrigAdr, 5) + ','
                     + d.oComUtil.PadNum(d.mlWriteDataAdr, 5) + ',');
    default:
        return QByteArray();
    }
}

QByteArray CommandSet::MakeCMDCommonRead(const clsCommonData &d)
{
    switch (d.mlDeviceMode) {
    case DeviceMode::Normal:
        return frame(d, "00,0,");
    case DeviceMode::SimpleRW:
        return frame(d, "40,0,");
    case DeviceMode::Compatible:
        return frame(d, "50,0,");
    default:
        return QByteArray();
    }
}

QByteArray CommandSet::MakeCMDSimple(const clsCommonData &d, qint32 Mode, qint32 Index)
{
    if (Index < 1 || Index > clsCommonData::kMaxRWEntry)
        return QByteArray();
    const bool read = Mode == 1;
    const clsRWData &e = (read ? d.mRDataList : d.mWDataList)[size_t(Index)];
    return frame(d, QByteArray(read ? "42,1," : "41,1,") + d.oComUtil.PadNum(Index - 1, 4) + ','
                 + d.oComUtil.PadNum(e.DevNo, 2) + ',' + d.oComUtil.PadNum(gLib().ToLong(e.RefNo, 0), 5) + ',');
}

QByteArray CommandSet::MakeCMDSimpleRead(const clsCommonData &d, qint32 Mode, qint32 Index)
{
    if (Index < 1 || Index > clsCommonData::kMaxRWEntry)
        return QByteArray();
    return frame(d, QByteArray(Mode == 1 ? "42,0," : "41,0,") + d.oComUtil.PadNum(Index - 1, 4) + ',');
}

QByteArray CommandSet::MakeCMDProCon(const clsCommonData &d)
{
    // The read-data address goes before the write-data address here.
    return frame(d, "43,1," + BoolToNum(d.bProConSet) + ',' + d.oComUtil.PadNum(d.mTriggerAdr, 5) + ','
                 + d.oComUtil.PadNum(d.mRDataAdr, 5) + ',' + d.oComUtil.PadNum(d.mWDataAdr, 5) + ',');
}

QByteArray CommandSet::MakeCMDProConRead(const clsCommonData &d) { return frame(d, "43,0,"); }

QByteArray CommandSet::MakeCMDCompCode(const clsCommonData &d)
{
    return frame(d, "44,1," + BoolToNum(d.bCompCode) + ',' + d.oComUtil.PadNum(d.mlCompCode, 5) + ','
                        + BoolToNum(d.bReadTrigger) + ',' + d.oComUtil.PadNum(d.mlReadTrigger, 5) + ',');
}

QByteArray CommandSet::MakeCMDCompCodeRead(const clsCommonData &d) { return frame(d, "44,0,"); }

QByteArray CommandSet::MakeCMDDeviceWrite(const clsCommonData &d, qint32 Index)
{
    if (Index < 1 || Index > clsCommonData::kMaxDevice)
        return QByteArray();
    const clsDeviceData &slot = *d.mDevices[size_t(Index)];
    const auto type = slot.GetTypeList(gLib().ToLong(slot.TypeIndex(), -1));
    QByteArray body = d.oComUtil.PadNum(Index, 2) + ",1," + d.oComUtil.PadNum(slot.mlDReg, 5) + ',';
    for (qint32 g = 0; g < clsType::kMaxRefRows; ++g) {
        body += d.oComUtil.PadNum(type ? type->GetRefNum(g) : 0, 5) + ',';
        body += d.oComUtil.PadNum(type ? type->GetRefNumCount(g) : 0, 2) + ',';
    }
    body += d.oComUtil.PadNum(type ? type->CommDeviceChangeTimer : 0, 3) + ',';
    body += d.oComUtil.PadNum(type ? type->TransTimingTimer : 0, 3) + ',';
    body += d.oComUtil.PadNum(type ? type->NoResponseJudgmentTimer : 0, 3) + ',';
    // An older device takes the frame without the three choice fields.
    if (d.KV4Version() >= gMinVersion) {
        body += d.oComUtil.PadNum(countedFromOne(slot.FolderIndex()), 2) + ',';
        body += d.oComUtil.PadNum(countedFromOne(slot.DeviceIndex()), 2) + ',';
        body += d.oComUtil.PadNum(countedFromOne(slot.TypeIndex()), 2) + ',';
    }
    return frame(d, body);
}

QByteArray CommandSet::MakeCMDDeviceRead(const clsCommonData &d, qint32 Index)
{
    if (Index < 1 || Index > clsCommonData::kMaxDevice)
        return QByteArray();
    return frame(d, d.oComUtil.PadNum(Index, 2) + ",0,");
}

// ---- checkers -------------------------------------------------------

QList<QByteArray> CommandSet::cleanedFields(const clsCommonData &d, const QByteArray &sMsg)
{
    QList<QByteArray> f = sMsg.split(',');
    d.oComUtil.CleanRespArray(f);
    return f;
}

qint32 CommandSet::ToRegSelect(clsCommonData &d, const QByteArray &sReg)
{
    const qint32 v = gLib().ToLong(text(sReg), 0);
    if (v == 0 || v == 1)
        return v;
    d.sLastErrorCode = QStringLiteral("3");
    return 0;
}

bool CommandSet::CheckConnectResp(clsCommonData &d, const QByteArray &sResp)
{
    const QList<QByteArray> f = sResp.split(',');
    if (f.size() - 1 < 2)
        return false;
    const bool ok = gLib().ToLong(text(f.at(2)), 0) == 1;
    if (f.size() < 4 || f.at(3).startsWith(d.oComUtil.vbEtx)) {
        d.mKV4Version = QStringLiteral("115 ");
    } else {
        // Blanks only: the text is the device's, whatever else it holds.
        QString v = Codepage::fromAnsi(f.at(3));
        while (v.startsWith(u' '))
            v.remove(0, 1);
        while (v.endsWith(u' '))
            v.chop(1);
        d.mKV4Version = v;
    }
    return ok;
}

bool CommandSet::CheckSetModeResp(clsCommonData &d, const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(d, sMsg);
    if (f.size() - 1 < 6) {
        d.sLastErrorCode = QStringLiteral("4");
        return false;
    }
    qint32 mode = d.mlDeviceMode;
    qint32 plc = d.PLC;
    wholeNumber(f, 2, mode);
    wholeNumber(f, 3, plc);
    // A mode or maker this program does not know would choose step screens,
    // libraries and options that do not exist.
    if (mode < DeviceMode::Normal || mode > DeviceMode::Compatible || plc < PlcMaker::Mitsubishi
        || plc > PlcMaker::Keyence) {
        d.sLastErrorCode = QStringLiteral("3");
        return false;
    }
    d.mlDeviceMode = mode;
    d.PLC = plc;
    gTrigRegKind = ToRegSelect(d, f.at(4));
    gDataRegKind = ToRegSelect(d, f.at(5));
    for (auto &slot : d.mDevices)
        slot->ClearData(d.mlDeviceMode);
    return true;
}

QString CommandSet::CheckCommonResp(clsCommonData &d, const QByteArray &sMsg)
{
    const QString no = QStringLiteral("False");
    const QList<QByteArray> f = cleanedFields(d, sMsg);
    // The last element holds the block check, never a setting.
    const qsizetype data = f.size() - 1;
    qint32 count = 0;
    if (2 < data && wholeNumber(f, 2, count)) {
        if (count < 1 || count > clsCommonData::kMaxDevice) {
            d.sLastErrorCode = QStringLiteral("3");
            return no;
        }
        d.mlDeviceCount = count;
        // The table ends follow the count the device reports.
        d.mDummyDeviceCount = count;
    }
    if (3 < data)
        wholeNumber(f, 3, d.mlMaxTimer);
    if (4 < data)
        wholeNumber(f, 4, d.mOccuTriggerAdr);
    const qsizetype highest = f.size() - 1;
    switch (d.mlDeviceMode) {
    case DeviceMode::Normal:
        if (highest < 8) {
            d.sLastErrorCode = QStringLiteral("4");
            return no;
        }
        wholeNumber(f, 5, d.mTriggerAdr);
        wholeNumber(f, 6, d.mWDataAdr);
        wholeNumber(f, 7, d.mRDataAdr);
        break;
    case DeviceMode::SimpleRW:
        if (highest < 7) {
            d.sLastErrorCode = QStringLiteral("4");
            return no;
        }
        wholeNumber(f, 5, d.mWStartAdr);
        wholeNumber(f, 6, d.mRStartAdr);
        break;
    case DeviceMode::Compatible:
        if (highest < 7) {
            d.sLastErrorCode = QStringLiteral("4");
            return no;
        }
        wholeNumber(f, 5, d.mlWriteTrigAdr);
        wholeNumber(f, 6, d.mlWriteDataAdr);
        break;
    default:
        break;
    }
    return QStringLiteral("True");
}

QString CommandSet::CheckSimpleResp(clsCommonData &d, const QByteArray &sMsg)
{
    const QString no = QStringLiteral("False");
    const QList<QByteArray> f = cleanedFields(d, sMsg);
    if (f.size() - 1 < 5) {
        d.sLastErrorCode = QStringLiteral("4");
        return no;
    }
    qint32 sent = 0;
    const bool read = gLib().ToLong(text(f.at(0)), 0) == 42;
    std::vector<clsRWData> &list = read ? d.mRDataList : d.mWDataList;
    // The entry and the device come from the device: both must exist here.
    if (!wholeNumber(f, 2, sent) || sent < 0 || sent > clsCommonData::kMaxRWEntry - 1) {
        d.sLastErrorCode = QStringLiteral("3");
        return no;
    }
    clsRWData &e = list[size_t(sent) + 1];
    qint32 dev = e.DevNo;
    wholeNumber(f, 3, dev);
    if (dev < 0 || dev > clsCommonData::kMaxDevice) {
        d.sLastErrorCode = QStringLiteral("3");
        return no;
    }
    e.Mode = read ? 1 : 0;
    e.DevNo = dev;
    const qint32 ref = gLib().ToLong(text(f.at(4)), 0);
    const clsDeviceData &slot = *d.mDevices[size_t(dev)];
    const QString catParam = d.RefDic().FindCatParam(slot.DeviceName, QString::number(ref));
    if (!catParam.isEmpty()) {
        e.DevName = slot.DeviceName;
        e.ParamName = catParam.section(u',', 1, 1);
        e.RefNo = QString::number(ref);
    } else {
        e.DevName.clear();
        e.ParamName.clear();
        e.RefNo.clear();
    }
    e.setDAddress(QString());
    return QStringLiteral("True");
}

QString CommandSet::CheckProConResp(clsCommonData &d, const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(d, sMsg);
    if (f.size() - 1 < 6) {
        d.sLastErrorCode = QStringLiteral("4");
        return QStringLiteral("False");
    }
    d.bProConSet = gLib().toBoolean(text(f.at(2)), false);
    wholeNumber(f, 3, d.mTriggerAdr);
    wholeNumber(f, 4, d.mWDataAdr);
    wholeNumber(f, 5, d.mRDataAdr);
    return QStringLiteral("True");
}

QString CommandSet::CheckCompCodeResp(clsCommonData &d, const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(d, sMsg);
    if (f.size() - 1 < 6) {
        d.sLastErrorCode = QStringLiteral("4");
        return QStringLiteral("False");
    }
    d.bCompCode = gLib().toBoolean(text(f.at(2)), false);
    wholeNumber(f, 3, d.mlCompCode);
    d.bReadTrigger = gLib().toBoolean(text(f.at(4)), false);
    wholeNumber(f, 5, d.mlReadTrigger);
    return QStringLiteral("True");
}

bool CommandSet::instrumentChoiceExists(const clsCommonData &d, qint32 folder, qint32 device, qint32 type)
{
    // Tried on a slot of its own, so a choice this library lacks leaves the
    // real slot untouched.
    clsDeviceData probe;
    probe.ClearData(d.mlDeviceMode);
    if (folder < 0 || folder > probe.GetFolderMax())
        return false;
    probe.setFolderIndex(QString::number(folder));
    if (device < 0 || device > probe.GetDeviceMax())
        return false;
    probe.setDeviceIndex(QString::number(device));
    return type >= 0 && type <= std::max(probe.GetTypeMax() - 1, qint32(0));
}

bool CommandSet::CheckDeviceResp(clsCommonData &d, const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(d, sMsg);
    if (f.size() - 1 < 21) {
        d.sLastErrorCode = QStringLiteral("4");
        return false;
    }
    qint32 n = 0;
    if (!wholeNumber(f, 0, n) || n < 1 || n > clsCommonData::kMaxDevice) {
        d.sLastErrorCode = QStringLiteral("3");
        return false;
    }
    clsDeviceData &slot = *d.mDevices[size_t(n)];
    // Counted from 1 on the line; a field that is no number keeps the
    // slot's choice.
    qint32 choice[3] = {gLib().ToLong(slot.FolderIndex(), 0), gLib().ToLong(slot.DeviceIndex(), 0),
                        gLib().ToLong(slot.TypeIndex(), 0)};
    for (int k = 0; k < 3; ++k) {
        qint32 v = 0;
        // 0 or less names no choice; checked below like any other.
        if (wholeNumber(f, 18 + k, v))
            choice[k] = v >= kCountedFromOne ? v - kCountedFromOne : -1;
    }
    if (!instrumentChoiceExists(d, choice[0], choice[1], choice[2])) {
        d.sLastErrorCode = QStringLiteral("3");
        return false;
    }
    wholeNumber(f, 2, slot.mlDReg);
    slot.setFolderIndex(QString::number(choice[0]));
    slot.setDeviceIndex(QString::number(choice[1]));
    slot.setTypeIndex(QString::number(choice[2]));
    if (const auto type = slot.GetTypeList(choice[2])) {
        wholeNumber(f, 15, type->CommDeviceChangeTimer);
        wholeNumber(f, 16, type->TransTimingTimer);
        wholeNumber(f, 17, type->NoResponseJudgmentTimer);
    }
    return true;
}
