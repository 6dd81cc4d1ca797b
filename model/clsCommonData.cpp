#include "clsCommonData.h"

#include "CommandSet.h"
#include "DeviceMode.h"
#include "PlcMaker.h"
#include "SettingFile.h"
#include "mdlRegister.h"

#include "library/RegisterKind.h"

#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <limits>

namespace {

// Placement a slot gets when a raised device count reaches it, in every
// mode (a slot reset for Compatible mode starts at 500 instead).
constexpr qint32 kNewSlotPlacement = 600;

// Where the last setting file lies when none was ever saved: the
// application-data folder & "/" & the program's name.
QString defaultLastFile() { return PathUtil::joinPath(UserFolders::appDataFolder(), programName()); }

} // namespace

clsCommonData::clsCommonData()
{
    for (auto &slot : mDevices)
        slot = std::make_unique<clsDeviceData>();
    mWDataList.resize(size_t(kMaxRWEntry) + 1);
    mRDataList.resize(size_t(kMaxRWEntry) + 1);
    ClearData();
    mbLoading = false;
    mbExcelUnchecked = true;
    sDataFileName = gLib().loadINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"),
                                        defaultLastFile(), QString(), false);
}

clsCommonData::~clsCommonData() = default;

clsRefDic &clsCommonData::RefDic()
{
    if (!mRefDic)
        mRefDic = std::make_unique<clsRefDic>();
    return *mRefDic;
}

// ---- address properties ----------------------------------------------------

// Computed addresses are summed in 64 bits and shown as the 32-bit number
// they wrap to, so a trigger address near the top of the range cannot
// overflow.
QString clsCommonData::trig(qint64 lValue) const { return formatAddress(gTrigRegKind, qint32(lValue)); }
QString clsCommonData::data(qint64 lValue) const { return formatAddress(gDataRegKind, qint32(lValue)); }

QString clsCommonData::OccuTriggerAdr() const { return data(mOccuTriggerAdr); }
void clsCommonData::setOccuTriggerAdr(const QString &s) { mOccuTriggerAdr = parseAddress(gDataRegKind, s, mOccuTriggerAdr); }
QString clsCommonData::CommCounter() const { return data(qint64(mOccuTriggerAdr) + 1); }
QString clsCommonData::DevVersion() const { return data(qint64(mOccuTriggerAdr) + 2); }
QString clsCommonData::RStartAdr() const { return data(mRStartAdr); }
void clsCommonData::setRStartAdr(const QString &s) { mRStartAdr = parseAddress(gDataRegKind, s, mRStartAdr); }
QString clsCommonData::WStartAdr() const { return data(mWStartAdr); }
void clsCommonData::setWStartAdr(const QString &s) { mWStartAdr = parseAddress(gDataRegKind, s, mWStartAdr); }
QString clsCommonData::lWriteDataAdr() const { return data(mlWriteDataAdr); }
void clsCommonData::setlWriteDataAdr(const QString &s) { mlWriteDataAdr = parseAddress(gDataRegKind, s, mlWriteDataAdr); }
QString clsCommonData::WDataAdr() const { return data(mWDataAdr); }
void clsCommonData::setWDataAdr(const QString &s) { mWDataAdr = parseAddress(gDataRegKind, s, mWDataAdr); }
QString clsCommonData::RDataAdr() const { return data(mRDataAdr); }
void clsCommonData::setRDataAdr(const QString &s) { mRDataAdr = parseAddress(gDataRegKind, s, mRDataAdr); }

QString clsCommonData::lCompCode() const { return trig(mlCompCode); }
void clsCommonData::setlCompCode(const QString &s) { mlCompCode = parseAddress(gTrigRegKind, s, mlCompCode); }
QString clsCommonData::lCompCode2() const { return trig(qint64(mlCompCode) + 1); }
QString clsCommonData::lReadTrigger() const { return trig(mlReadTrigger); }
void clsCommonData::setlReadTrigger(const QString &s) { mlReadTrigger = parseAddress(gTrigRegKind, s, mlReadTrigger); }
QString clsCommonData::lReadTrigger2() const { return trig(qint64(mlReadTrigger) + 1); }
QString clsCommonData::lWriteTrigAdr() const { return trig(mlWriteTrigAdr); }
void clsCommonData::setlWriteTrigAdr(const QString &s) { mlWriteTrigAdr = parseAddress(gTrigRegKind, s, mlWriteTrigAdr); }
QString clsCommonData::TriggerAdr() const { return trig(mTriggerAdr); }
void clsCommonData::setTriggerAdr(const QString &s) { mTriggerAdr = parseAddress(gTrigRegKind, s, mTriggerAdr); }

QString clsCommonData::WriteTri2() const { return trig(qint64(mTriggerAdr) + 1); }
QString clsCommonData::ReadTri1() const { return trig(qint64(mTriggerAdr) + 2); }
QString clsCommonData::ReadTri2() const { return trig(qint64(mTriggerAdr) + 3); }
QString clsCommonData::ProConWTri1() const { return trig(qint64(mTriggerAdr) + 4); }
QString clsCommonData::ProConWTri2() const { return trig(qint64(mTriggerAdr) + 5); }
QString clsCommonData::ProConRTri1() const { return trig(qint64(mTriggerAdr) + 6); }
QString clsCommonData::ProConRTri2() const { return trig(qint64(mTriggerAdr) + 7); }
QString clsCommonData::WFinTri1() const { return trig(qint64(mTriggerAdr) + 10); }
QString clsCommonData::WFinTri2() const { return trig(qint64(mTriggerAdr) + 11); }
QString clsCommonData::RFinTri1() const { return trig(qint64(mTriggerAdr) + 12); }
QString clsCommonData::RFinTri2() const { return trig(qint64(mTriggerAdr) + 13); }
QString clsCommonData::WriteTable1() const { return trig(qint64(mTriggerAdr) + 20); }
QString clsCommonData::WriteTable2() const { return trig(qint64(mTriggerAdr) + 20 + 3 * qint64(mDummyDeviceCount) - 1); }
QString clsCommonData::ReadTable1() const { return trig(qint64(mTriggerAdr) + 120); }
QString clsCommonData::ReadTable2() const { return trig(qint64(mTriggerAdr) + 120 + 3 * qint64(mDummyDeviceCount) - 1); }

// ---- mode, count, version ----------------------------------------------------

QString clsCommonData::DeviceCount() const { return QString::number(mlDeviceCount); }

void clsCommonData::setDeviceCount(const QString &sValue)
{
    qint32 n = 0;
    if (!readWholeNumber(sValue, n))
        return;
    // The slots end at 31: a count outside 1..31 would have every loop over
    // the devices run past them.
    n = std::clamp(n, qint32(1), kMaxDevice);
    for (qint32 i = std::max(mlDeviceCount + 1, qint32(1)); i <= n; ++i) {
        clsDeviceData &slot = *mDevices[size_t(i)];
        slot.setFolderIndex(QStringLiteral("0"));
        slot.setDeviceIndex(QStringLiteral("0"));
        slot.setTypeIndex(QStringLiteral("0"));
        slot.mlDReg = kNewSlotPlacement;
    }
    mlDeviceCount = n;
    mDummyDeviceCount = n;
}

float clsCommonData::KV4Version() const
{
    const QString head = (mKV4Version + QStringLiteral("000")).left(3);
    return gLib().toSingle(head, 0) / 100.0f;
}

QString clsCommonData::KV4Revision() const { return (QStringLiteral("    ") + mKV4Version).right(1); }

// ---- display helpers --------------------------------------------------------

QString clsCommonData::GetTTitle() const { return PLC == PlcMaker::Mitsubishi ? QStringLiteral("@") : QStringLiteral(" "); }
QString clsCommonData::GetDTitle() const { return PLC == PlcMaker::Mitsubishi ? QStringLiteral("*") : QStringLiteral(" "); }
QString clsCommonData::GetTRegLabel() const { return getRegLabel(PLC, gTrigRegKind); }
QString clsCommonData::GetDRegLabel() const { return getRegLabel(PLC, gDataRegKind); }

QString clsCommonData::checkTAddres(const QString &sAdr, qint32 defVal) const
{
    return normalizeAddress(gTrigRegKind, sAdr, defVal);
}

QString clsCommonData::checkDAddres(const QString &sAdr, qint32 defVal) const
{
    return normalizeAddress(gDataRegKind, sAdr, defVal);
}

bool clsCommonData::checkAdressOverlap(qint32 SStartAdr, qint32 startAdr, qint32 lCount, qint32 lCount2) const
{
    if (lCount2 <= 0 || lCount < 0)
        return false;
    const qint64 firstEnd = qint64(SStartAdr) + lCount2 - 1;
    const qint64 secondEnd = qint64(startAdr) + lCount;
    return startAdr <= firstEnd && SStartAdr <= secondEnd;
}

// ---- folders ------------------------------------------------------------------

QString clsCommonData::lastFolderOf(const QString &sKey) const
{
    const QString last = gLib().loadINIParam(QStringLiteral("DATA"), sKey, defaultLastFile(), QString(), false);
    const QString dir = gLib().getDirName(last);
    return gLib().DirExists(dir) ? dir : gLib().getSPFolder(0);
}

QString clsCommonData::GetLastFolder() const { return lastFolderOf(QStringLiteral("LastSettingData")); }
QString clsCommonData::GetLastExportFolder() const { return lastFolderOf(QStringLiteral("LastExportData")); }

QString clsCommonData::calcMaxTimer()
{
    mlMaxTimer = 0;
    for (qint32 i = 1; i <= std::min(mlDeviceCount, kMaxDevice); ++i) {
        const clsDeviceData &slot = *mDevices[size_t(i)];
        const auto type = slot.DeviceInfo.ParamType(gLib().ToLong(slot.TypeIndex(), -1));
        if (type && type->StartDelayTimer > mlMaxTimer)
            mlMaxTimer = type->StartDelayTimer;
    }
    return QString::number(mlMaxTimer) + gLib().tranStr(QStringLiteral("Sec"));
}

// ---- reset ----------------------------------------------------------------------

void clsCommonData::rereadLibrary()
{
    for (auto &slot : mDevices) {
        const QString folder = slot->FolderIndex();
        const QString device = slot->DeviceIndex();
        const QString type = slot->TypeIndex();
        slot->setFolderIndex(folder);
        slot->setDeviceIndex(device);
        slot->setTypeIndex(type);
    }
}

void clsCommonData::ClearData()
{
    for (auto &slot : mDevices) {
        slot->setDeviceIndex(QStringLiteral("0"));
        slot->setFolderIndex(QStringLiteral("0"));
        slot->setTypeIndex(QStringLiteral("0"));
    }
    setDeviceCount(QStringLiteral("1"));
    mOccuTriggerAdr = 100;
    mTriggerAdr = 200;
    mWDataAdr = 400;
    mRDataAdr = 500;
    mlCompCode = 800;
    mlReadTrigger = 810;
    lMaxRWRegista = kMaxRWEntry;
    mRStartAdr = 0;
    mWStartAdr = 0;
    mlWriteTrigAdr = 200;
    mlWriteDataAdr = 400;
    sDataFileName.clear();
    PLC = PlcMaker::Mitsubishi;
    gTrigRegKind = RegisterKind::Decimal;
    gDataRegKind = RegisterKind::Decimal;
    ClearRWData();
    bCompCode = false;
    bReadTrigger = false;
    bProConSet = true;
    if (mlDeviceMode == DeviceMode::SimpleRW)
        bProConSet = false;
    else if (mlDeviceMode == DeviceMode::Compatible)
        mOccuTriggerAdr = 490;
    for (auto &slot : mDevices)
        slot->ClearData(mlDeviceMode);
}

// ---- slots and lists ---------------------------------------------------------

clsDeviceData *clsCommonData::GetDeviceData(qint32 Index)
{
    gLog().LogWrite(QStringLiteral("GetDeviceData Index%1 DevicesUBound %2").arg(Index).arg(kMaxDevice));
    if (Index < 0 || Index > kMaxDevice)
        return nullptr;
    return mDevices[size_t(Index)].get();
}

clsRWData *clsCommonData::GetWData(qint32 Index)
{
    return (Index < 0 || Index > kMaxRWEntry) ? nullptr : &mWDataList[size_t(Index)];
}

clsRWData *clsCommonData::GetRData(qint32 Index)
{
    return (Index < 0 || Index > kMaxRWEntry) ? nullptr : &mRDataList[size_t(Index)];
}

qint32 clsCommonData::maxUsed(const std::vector<clsRWData> &list, qint32 lMax)
{
    for (qint32 i = std::min(lMax, kMaxRWEntry); i >= 1; --i)
        if (list[size_t(i)].DevNo != 0)
            return i;
    return 0;
}

qint32 clsCommonData::countUsed(const std::vector<clsRWData> &list)
{
    qint32 n = 0;
    for (qint32 i = 1; i <= kMaxRWEntry; ++i)
        if (list[size_t(i)].DevNo != 0)
            ++n;
    return n;
}

qint32 clsCommonData::GetWDataMaxCount() const { return maxUsed(mWDataList, lMaxRWRegista); }
qint32 clsCommonData::GetRDataMaxCount() const { return maxUsed(mRDataList, lMaxRWRegista); }
qint32 clsCommonData::UseWCount() const { return countUsed(mWDataList); }
qint32 clsCommonData::UseRCount() const { return countUsed(mRDataList); }

void clsCommonData::ClearRWData()
{
    // Reset in place: screens keep pointers to the entries.
    for (clsRWData &e : mWDataList) {
        e = clsRWData();
        e.Mode = 0;
    }
    for (clsRWData &e : mRDataList) {
        e = clsRWData();
        e.Mode = 1;
    }
}

void clsCommonData::DregCalc()
{
    const qint64 gap = mlDeviceMode == DeviceMode::Compatible ? 2 : 1;
    const qint32 n = std::clamp(mlDeviceCount, qint32(1), kMaxDevice);
    for (qint32 i = 2; i <= n; ++i) {
        const clsDeviceData &prev = *mDevices[size_t(i - 1)];
        mDevices[size_t(i)]->mlDReg = qint32(qint64(prev.mlDReg) + prev.GetDregCount() + gap);
    }
    const clsDeviceData &last = *mDevices[size_t(n)];
    mWStartAdr = qint32(qint64(last.mlDReg) + last.GetDregCount() + gap);
    mRStartAdr = qint32(qint64(mWStartAdr) + kMaxRWEntry);
}

bool clsCommonData::SimpleDataClear()
{
    if (UseRCount() < 1 && UseWCount() < 1)
        return true;
    if (!mPrompt || !mPrompt->askYesNo(gLib().tranStr(QStringLiteral("ReturnPageInfoMessage")), programName()))
        return false;
    ClearRWData();
    return true;
}

void clsCommonData::CheckDeviceData()
{
    clsDeviceData slot;
    const auto walk = [&slot](qint32 offset) {
        for (qint32 f = 0; f <= slot.GetFolderMax(); ++f) {
            slot.setFolderIndex(QString::number(f));
            for (qint32 d = 0; d <= slot.GetDeviceMax(); ++d) {
                slot.setDeviceIndex(QString::number(d));
                for (qint32 t = 0; t <= slot.GetTypeMax(); ++t) {
                    slot.setTypeIndex(QString::number(t));
                    const qint32 c = slot.GetDregCount();
                    const auto type = slot.GetTypeList(t);
                    const qint32 s = type ? type->ScrMax() : 0;
                    if (c != 0 && s != c + offset)
                        gLog().putLog(QStringLiteral(u"定義エラー：%1:%2:RefCount=%3:ScreenCount=%4")
                                          .arg(slot.DataFile, slot.TypeName)
                                          .arg(c)
                                          .arg(s),
                                      3);
                }
            }
        }
    };
    slot.ClearData(DeviceMode::Normal);
    walk(1);
    slot.ClearData(DeviceMode::Compatible);
    walk(2);
}

// ---- setting file --------------------------------------------------------------

bool clsCommonData::save(const QString &sFileName)
{
    SettingFile file;
    const bool ok = file.write(*this, sFileName);
    msFileError = file.errorString();
    return ok;
}

bool clsCommonData::load(const QString &sFileName, ProgressSink *Owner)
{
    SettingFile file;
    const bool ok = file.read(*this, sFileName, Owner);
    msFileError = file.errorString();
    return ok;
}

bool clsCommonData::checkLoad(const QString &sFileName)
{
    SettingFile file;
    const bool ok = file.check(sFileName, mlDeviceMode);
    msFileError = file.errorString();
    return ok;
}

// ---- command set: built and checked in CommandSet ------------------------------

QByteArray clsCommonData::MakeCMDConnect() const { return CommandSet::MakeCMDConnect(*this); }
QByteArray clsCommonData::MakeCMDDisConnect() const { return CommandSet::MakeCMDDisConnect(*this); }
QByteArray clsCommonData::MakeSetModeWrite() const { return CommandSet::MakeSetModeWrite(*this); }
QByteArray clsCommonData::MakeSetModeRead() const { return CommandSet::MakeSetModeRead(*this); }
QByteArray clsCommonData::MakeCMDCommonWrite() const { return CommandSet::MakeCMDCommonWrite(*this); }
QByteArray clsCommonData::MakeCMDCommonRead() const { return CommandSet::MakeCMDCommonRead(*this); }
QByteArray clsCommonData::MakeCMDSimple(qint32 Mode, qint32 Index) const
{
    return CommandSet::MakeCMDSimple(*this, Mode, Index);
}
QByteArray clsCommonData::MakeCMDSimpleRead(qint32 Mode, qint32 Index) const
{
    return CommandSet::MakeCMDSimpleRead(*this, Mode, Index);
}
QByteArray clsCommonData::MakeCMDProCon() const { return CommandSet::MakeCMDProCon(*this); }
QByteArray clsCommonData::MakeCMDProConRead() const { return CommandSet::MakeCMDProConRead(*this); }
QByteArray clsCommonData::MakeCMDCompCode() const { return CommandSet::MakeCMDCompCode(*this); }
QByteArray clsCommonData::MakeCMDCompCodeRead() const { return CommandSet::MakeCMDCompCodeRead(*this); }
QByteArray clsCommonData::MakeCMDDeviceWrite(qint32 Index) const
{
    return CommandSet::MakeCMDDeviceWrite(*this, Index);
}
QByteArray clsCommonData::MakeCMDDeviceRead(qint32 Index) const { return CommandSet::MakeCMDDeviceRead(*this, Index); }
bool clsCommonData::CheckConnectResp(const QByteArray &sResp) { return CommandSet::CheckConnectResp(*this, sResp); }
bool clsCommonData::CheckSetModeResp(const QByteArray &sMsg) { return CommandSet::CheckSetModeResp(*this, sMsg); }
QString clsCommonData::CheckCommonResp(const QByteArray &sMsg) { return CommandSet::CheckCommonResp(*this, sMsg); }
QString clsCommonData::CheckSimpleResp(const QByteArray &sMsg) { return CommandSet::CheckSimpleResp(*this, sMsg); }
QString clsCommonData::CheckProConResp(const QByteArray &sMsg) { return CommandSet::CheckProConResp(*this, sMsg); }
QString clsCommonData::CheckCompCodeResp(const QByteArray &sMsg) { return CommandSet::CheckCompCodeResp(*this, sMsg); }
bool clsCommonData::CheckDeviceResp(const QByteArray &sMsg) { return CommandSet::CheckDeviceResp(*this, sMsg); }
qint32 clsCommonData::ToRegSelect(const QByteArray &sReg) { return CommandSet::ToRegSelect(*this, sReg); }
