#include "clsCommonData.h"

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

// ---- command set: builders -------------------------------------------------------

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

QByteArray clsCommonData::frame(const QByteArray &body) const
{
    return oComUtil.AddBccStr(oComUtil.vbStx + body + oComUtil.vbEtx);
}

QByteArray clsCommonData::BoolToNum(bool b) { return b ? QByteArray("1") : QByteArray("0"); }

QByteArray clsCommonData::MakeCMDConnect() const { return frame("90,1,"); }
QByteArray clsCommonData::MakeCMDDisConnect() const { return frame("91,1,"); }

QByteArray clsCommonData::MakeSetModeWrite() const
{
    return frame("92,1," + QByteArray::number(mlDeviceMode) + ',' + QByteArray::number(PLC) + ','
                 + QByteArray::number(gTrigRegKind) + ',' + QByteArray::number(gDataRegKind) + ',');
}

QByteArray clsCommonData::MakeSetModeRead() const { return frame("92,0,"); }

QByteArray clsCommonData::MakeCMDCommonWrite() const
{
    const QByteArray head = oComUtil.PadNum(mlDeviceCount, 2) + ',' + oComUtil.PadNum(mlMaxTimer, 2) + ','
                            + oComUtil.PadNum(mOccuTriggerAdr, 5) + ',';
    switch (mlDeviceMode) {
    case DeviceMode::Normal:
        return frame("00,1," + head + oComUtil.PadNum(mTriggerAdr, 5) + ',' + oComUtil.PadNum(mWDataAdr, 5) + ','
                     + oComUtil.PadNum(mRDataAdr, 5) + ',');
    case DeviceMode::SimpleRW:
        return frame("40,1," + head + oComUtil.PadNum(mWStartAdr, 5) + ',' + oComUtil.PadNum(mRStartAdr, 5) + ',');
    case DeviceMode::Compatible:
        return frame("50,1," + head + oComUtil.PadNum(mlWriteTrigAdr, 5) + ','
                     + oComUtil.PadNum(mlWriteDataAdr, 5) + ',');
    default:
        return QByteArray();
    }
}

QByteArray clsCommonData::MakeCMDCommonRead() const
{
    switch (mlDeviceMode) {
    case DeviceMode::Normal:
        return frame("00,0,");
    case DeviceMode::SimpleRW:
        return frame("40,0,");
    case DeviceMode::Compatible:
        return frame("50,0,");
    default:
        return QByteArray();
    }
}

QByteArray clsCommonData::MakeCMDSimple(qint32 Mode, qint32 Index) const
{
    if (Index < 1 || Index > kMaxRWEntry)
        return QByteArray();
    const bool read = Mode == 1;
    const clsRWData &e = (read ? mRDataList : mWDataList)[size_t(Index)];
    return frame(QByteArray(read ? "42,1," : "41,1,") + oComUtil.PadNum(Index - 1, 4) + ','
                 + oComUtil.PadNum(e.DevNo, 2) + ',' + oComUtil.PadNum(gLib().ToLong(e.RefNo, 0), 5) + ',');
}

QByteArray clsCommonData::MakeCMDSimpleRead(qint32 Mode, qint32 Index) const
{
    if (Index < 1 || Index > kMaxRWEntry)
        return QByteArray();
    return frame(QByteArray(Mode == 1 ? "42,0," : "41,0,") + oComUtil.PadNum(Index - 1, 4) + ',');
}

QByteArray clsCommonData::MakeCMDProCon() const
{
    // The read-data address goes before the write-data address here.
    return frame("43,1," + BoolToNum(bProConSet) + ',' + oComUtil.PadNum(mTriggerAdr, 5) + ','
                 + oComUtil.PadNum(mRDataAdr, 5) + ',' + oComUtil.PadNum(mWDataAdr, 5) + ',');
}

QByteArray clsCommonData::MakeCMDProConRead() const { return frame("43,0,"); }

QByteArray clsCommonData::MakeCMDCompCode() const
{
    return frame("44,1," + BoolToNum(bCompCode) + ',' + oComUtil.PadNum(mlCompCode, 5) + ',' + BoolToNum(bReadTrigger)
                 + ',' + oComUtil.PadNum(mlReadTrigger, 5) + ',');
}

QByteArray clsCommonData::MakeCMDCompCodeRead() const { return frame("44,0,"); }

QByteArray clsCommonData::MakeCMDDeviceWrite(qint32 Index) const
{
    if (Index < 1 || Index > kMaxDevice)
        return QByteArray();
    const clsDeviceData &slot = *mDevices[size_t(Index)];
    const auto type = slot.GetTypeList(gLib().ToLong(slot.TypeIndex(), -1));
    QByteArray body = oComUtil.PadNum(Index, 2) + ",1," + oComUtil.PadNum(slot.mlDReg, 5) + ',';
    for (qint32 g = 0; g < clsType::kMaxRefRows; ++g) {
        body += oComUtil.PadNum(type ? type->GetRefNum(g) : 0, 5) + ',';
        body += oComUtil.PadNum(type ? type->GetRefNumCount(g) : 0, 2) + ',';
    }
    body += oComUtil.PadNum(type ? type->CommDeviceChangeTimer : 0, 3) + ',';
    body += oComUtil.PadNum(type ? type->TransTimingTimer : 0, 3) + ',';
    body += oComUtil.PadNum(type ? type->NoResponseJudgmentTimer : 0, 3) + ',';
    // An older device takes the frame without the three choice fields.
    if (KV4Version() >= gMinVersion) {
        body += oComUtil.PadNum(countedFromOne(slot.FolderIndex()), 2) + ',';
        body += oComUtil.PadNum(countedFromOne(slot.DeviceIndex()), 2) + ',';
        body += oComUtil.PadNum(countedFromOne(slot.TypeIndex()), 2) + ',';
    }
    return frame(body);
}

QByteArray clsCommonData::MakeCMDDeviceRead(qint32 Index) const
{
    if (Index < 1 || Index > kMaxDevice)
        return QByteArray();
    return frame(oComUtil.PadNum(Index, 2) + ",0,");
}

// ---- command set: checkers -------------------------------------------------------

QList<QByteArray> clsCommonData::cleanedFields(const QByteArray &sMsg) const
{
    QList<QByteArray> f = sMsg.split(',');
    oComUtil.CleanRespArray(f);
    return f;
}

qint32 clsCommonData::ToRegSelect(const QByteArray &sReg)
{
    const qint32 v = gLib().ToLong(text(sReg), 0);
    if (v == 0 || v == 1)
        return v;
    sLastErrorCode = QStringLiteral("3");
    return 0;
}

bool clsCommonData::CheckConnectResp(const QByteArray &sResp)
{
    const QList<QByteArray> f = sResp.split(',');
    if (f.size() - 1 < 2)
        return false;
    const bool ok = gLib().ToLong(text(f.at(2)), 0) == 1;
    if (f.size() < 4 || f.at(3).startsWith(oComUtil.vbEtx)) {
        mKV4Version = QStringLiteral("115 ");
    } else {
        // Blanks only: the text is the device's, whatever else it holds.
        QString v = Codepage::fromAnsi(f.at(3));
        while (v.startsWith(u' '))
            v.remove(0, 1);
        while (v.endsWith(u' '))
            v.chop(1);
        mKV4Version = v;
    }
    return ok;
}

bool clsCommonData::CheckSetModeResp(const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(sMsg);
    if (f.size() - 1 < 6) {
        sLastErrorCode = QStringLiteral("4");
        return false;
    }
    qint32 mode = mlDeviceMode;
    qint32 plc = PLC;
    wholeNumber(f, 2, mode);
    wholeNumber(f, 3, plc);
    // A mode or maker this program does not know would choose step screens,
    // libraries and options that do not exist.
    if (mode < DeviceMode::Normal || mode > DeviceMode::Compatible || plc < 0 || plc > 2) {
        sLastErrorCode = QStringLiteral("3");
        return false;
    }
    mlDeviceMode = mode;
    PLC = plc;
    gTrigRegKind = ToRegSelect(f.at(4));
    gDataRegKind = ToRegSelect(f.at(5));
    for (auto &slot : mDevices)
        slot->ClearData(mlDeviceMode);
    return true;
}

QString clsCommonData::CheckCommonResp(const QByteArray &sMsg)
{
    const QString no = QStringLiteral("False");
    const QList<QByteArray> f = cleanedFields(sMsg);
    // The last element holds the block check, never a setting.
    const qsizetype data = f.size() - 1;
    qint32 count = 0;
    if (2 < data && wholeNumber(f, 2, count)) {
        if (count < 1 || count > kMaxDevice) {
            sLastErrorCode = QStringLiteral("3");
            return no;
        }
        mlDeviceCount = count;
        // The table ends follow the count the device reports.
        mDummyDeviceCount = count;
    }
    if (3 < data)
        wholeNumber(f, 3, mlMaxTimer);
    if (4 < data)
        wholeNumber(f, 4, mOccuTriggerAdr);
    const qsizetype highest = f.size() - 1;
    switch (mlDeviceMode) {
    case DeviceMode::Normal:
        if (highest < 8) {
            sLastErrorCode = QStringLiteral("4");
            return no;
        }
        wholeNumber(f, 5, mTriggerAdr);
        wholeNumber(f, 6, mWDataAdr);
        wholeNumber(f, 7, mRDataAdr);
        break;
    case DeviceMode::SimpleRW:
        if (highest < 7) {
            sLastErrorCode = QStringLiteral("4");
            return no;
        }
        wholeNumber(f, 5, mWStartAdr);
        wholeNumber(f, 6, mRStartAdr);
        break;
    case DeviceMode::Compatible:
        if (highest < 7) {
            sLastErrorCode = QStringLiteral("4");
            return no;
        }
        wholeNumber(f, 5, mlWriteTrigAdr);
        wholeNumber(f, 6, mlWriteDataAdr);
        break;
    default:
        break;
    }
    return QStringLiteral("True");
}

QString clsCommonData::CheckSimpleResp(const QByteArray &sMsg)
{
    const QString no = QStringLiteral("False");
    const QList<QByteArray> f = cleanedFields(sMsg);
    if (f.size() - 1 < 5) {
        sLastErrorCode = QStringLiteral("4");
        return no;
    }
    qint32 sent = 0;
    const bool read = gLib().ToLong(text(f.at(0)), 0) == 42;
    std::vector<clsRWData> &list = read ? mRDataList : mWDataList;
    // The entry and the device come from the device: both must exist here.
    if (!wholeNumber(f, 2, sent) || sent < 0 || sent > kMaxRWEntry - 1) {
        sLastErrorCode = QStringLiteral("3");
        return no;
    }
    clsRWData &e = list[size_t(sent) + 1];
    qint32 dev = e.DevNo;
    wholeNumber(f, 3, dev);
    if (dev < 0 || dev > kMaxDevice) {
        sLastErrorCode = QStringLiteral("3");
        return no;
    }
    e.Mode = read ? 1 : 0;
    e.DevNo = dev;
    const qint32 ref = gLib().ToLong(text(f.at(4)), 0);
    const clsDeviceData &slot = *mDevices[size_t(dev)];
    const QString catParam = RefDic().FindCatParam(slot.DeviceName, QString::number(ref));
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

QString clsCommonData::CheckProConResp(const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(sMsg);
    if (f.size() - 1 < 6) {
        sLastErrorCode = QStringLiteral("4");
        return QStringLiteral("False");
    }
    bProConSet = gLib().toBoolean(text(f.at(2)), false);
    wholeNumber(f, 3, mTriggerAdr);
    wholeNumber(f, 4, mWDataAdr);
    wholeNumber(f, 5, mRDataAdr);
    return QStringLiteral("True");
}

QString clsCommonData::CheckCompCodeResp(const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(sMsg);
    if (f.size() - 1 < 6) {
        sLastErrorCode = QStringLiteral("4");
        return QStringLiteral("False");
    }
    bCompCode = gLib().toBoolean(text(f.at(2)), false);
    wholeNumber(f, 3, mlCompCode);
    bReadTrigger = gLib().toBoolean(text(f.at(4)), false);
    wholeNumber(f, 5, mlReadTrigger);
    return QStringLiteral("True");
}

bool clsCommonData::instrumentChoiceExists(qint32 folder, qint32 device, qint32 type) const
{
    // Tried on a slot of its own, so a choice this library lacks leaves the
    // real slot untouched.
    clsDeviceData probe;
    probe.ClearData(mlDeviceMode);
    if (folder < 0 || folder > probe.GetFolderMax())
        return false;
    probe.setFolderIndex(QString::number(folder));
    if (device < 0 || device > probe.GetDeviceMax())
        return false;
    probe.setDeviceIndex(QString::number(device));
    return type >= 0 && type <= std::max(probe.GetTypeMax() - 1, qint32(0));
}

bool clsCommonData::CheckDeviceResp(const QByteArray &sMsg)
{
    const QList<QByteArray> f = cleanedFields(sMsg);
    if (f.size() - 1 < 21) {
        sLastErrorCode = QStringLiteral("4");
        return false;
    }
    qint32 n = 0;
    if (!wholeNumber(f, 0, n) || n < 1 || n > kMaxDevice) {
        sLastErrorCode = QStringLiteral("3");
        return false;
    }
    clsDeviceData &slot = *mDevices[size_t(n)];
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
    if (!instrumentChoiceExists(choice[0], choice[1], choice[2])) {
        sLastErrorCode = QStringLiteral("3");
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
