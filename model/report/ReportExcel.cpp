#include "ReportExcel.h"

#include "model/ProgressSink.h"
#include "ReportCsv.h"
#include "model/clsCommonData.h"
#include "clsExcelCtrl.h"
#include "model/mdlRegister.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr qint32 kSimple = 1;
constexpr qint32 kCompatible = 2;
// The last row and column an .xls sheet has: a wider rectangle in the INI
// scans nothing beyond them.
constexpr qint32 kXlsRows = 65536;
constexpr qint32 kXlsCols = 256;

QString flag(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

struct Section {
    QString name;
    QString template_;
};

Section sectionOf(qint32 mode)
{
    if (mode == kSimple)
        return {QStringLiteral("ExcelConfigSimple"), QStringLiteral("KV4BaseExcelSimple.xls")};
    if (mode == kCompatible)
        return {QStringLiteral("ExcelConfigCompatibility"), QStringLiteral("KV4BaseExcelCompati.xls")};
    return {QStringLiteral("ExcelConfigNormal"), QStringLiteral("KV4BaseExcelNormal.xls")};
}

QString iniValue(const QString &section, const char *key, const QString &def)
{
    return gLib().loadINIParam(section, QString::fromLatin1(key), def, QString(), false);
}

// Calls the enabler with true on every way out, once it was disabled.
class MainWindowOff
{
public:
    explicit MainWindowOff(const std::function<void(bool)> &f) : m_f(f)
    {
        if (m_f)
            m_f(false);
    }
    ~MainWindowOff()
    {
        if (m_f)
            m_f(true);
    }

private:
    const std::function<void(bool)> &m_f;
};

class ProgressOpen
{
public:
    ProgressOpen(ProgressSink *p, qint32 max) : m_p(p)
    {
        if (m_p)
            m_p->showModeless(gLib().tranStr(QStringLiteral("ExcelExporting")), max);
    }
    ~ProgressOpen()
    {
        if (m_p)
            m_p->FormClose();
    }
    void step()
    {
        if (m_p)
            m_p->setValue(m_p->Value() + 1);
    }

private:
    ProgressSink *m_p;
};

} // namespace

std::map<QString, QString> ReportExcel::singleValues(clsCommonData &d)
{
    const QString T = d.GetTRegLabel();
    const QString D = d.GetDRegLabel();
    const auto dataAt = [&](qint64 a) { return D + formatAddress(gDataRegKind, qint32(a)); };
    const auto trigAt = [&](qint64 a) { return T + formatAddress(gTrigRegKind, qint32(a)); };
    const bool on = d.bProConSet;
    const QString none;
    return {
        {QStringLiteral("%DataFileTitle"), QStringLiteral("KV4 Setting Data File")},
        {QStringLiteral("%DeviceCount"), d.DeviceCount()},
        {QStringLiteral("%PLC"), ReportCsv::GetPLCTypeName(d.PLC)},
        {QStringLiteral("%TriggerReg"), T},
        {QStringLiteral("%DataReg"), D},
        {QStringLiteral("%TriggerAddress"), on ? T + d.TriggerAdr() : none},
        {QStringLiteral("%WTriggerAddress"), on ? trigAt(qint64(d.mTriggerAdr) + 20) : none},
        {QStringLiteral("%RTriggerAddress"), on ? trigAt(qint64(d.mTriggerAdr) + 120) : none},
        {QStringLiteral("%WriteDataAddress"),
         d.DeviceMode() == kCompatible ? D + d.lWriteDataAdr() : (on ? D + d.WDataAdr() : none)},
        {QStringLiteral("%ReadDataAddress"), on ? D + d.RDataAdr() : none},
        {QStringLiteral("%MaxTimer"), QString::number(d.MaxTimer())},
        {QStringLiteral("%DeviceMode"), QString::number(d.DeviceMode())},
        {QStringLiteral("%OccuTriggerAddress"), D + d.OccuTriggerAdr()},
        {QStringLiteral("%PLCCommErrorCount"), dataAt(d.mOccuTriggerAdr)},
        {QStringLiteral("%CommCount"), dataAt(qint64(d.mOccuTriggerAdr) + 1)},
        {QStringLiteral("%FirmVersion"), dataAt(qint64(d.mOccuTriggerAdr) + 2)},
        {QStringLiteral("%UseProConSet"), flag(on)},
        {QStringLiteral("%ReadStartAddress"), D + d.RStartAdr()},
        {QStringLiteral("%WriteStartAddress"), D + d.WStartAdr()},
        {QStringLiteral("%UseCompCode"), flag(d.bCompCode)},
        {QStringLiteral("%CompCode"), d.bCompCode ? T + d.lCompCode() : none},
        {QStringLiteral("%UseReadTrigger"), flag(d.bReadTrigger)},
        {QStringLiteral("%ReadTrigger"), d.bReadTrigger ? T + d.lReadTrigger() : none},
        {QStringLiteral("%MaxRegAddressCount"), QString::number(d.lMaxRWRegista)},
        {QStringLiteral("%WriteTrigAddress"), T + d.lWriteTrigAdr()},
    };
}

std::map<QString, QStringList> ReportExcel::columnValues(clsCommonData &d)
{
    std::map<QString, QStringList> out;
    const QString D = d.GetDRegLabel();
    const qint32 count = qBound(1, d.DeviceCount().toInt(), clsCommonData::kMaxDevice);
    QStringList &no = out[QStringLiteral("%DeviceNoStart")];
    QStringList &cat = out[QStringLiteral("%CategoryNameStart")];
    QStringList &dev = out[QStringLiteral("%DeviceNameStart")];
    QStringList &type = out[QStringLiteral("%TypeNameStart")];
    QStringList &dreg = out[QStringLiteral("%DregAddressStart")];
    for (qint32 i = 1; i <= count; ++i) {
        const clsDeviceData &s = *d.GetDeviceData(i);
        no << QString::number(i);
        cat << s.CategoryName;
        dev << s.DeviceName;
        type << s.TypeName;
        dreg << D + s.lDReg();
    }
    const qint32 n = qBound(0, d.lMaxRWRegista, clsCommonData::kMaxRWEntry);
    for (const bool write : {true, false}) {
        const QString p = write ? QStringLiteral("%SimpleWData") : QStringLiteral("%SimpleRData");
        QStringList &k = out[p + QStringLiteral("NoStart")];
        QStringList &devNo = out[p + QStringLiteral("DeviceNoStart")];
        QStringList &name = out[p + QStringLiteral("DeviceNameStart")];
        QStringList &param = out[p + QStringLiteral("ParamNameStart")];
        QStringList &ref = out[p + QStringLiteral("RefNoStart")];
        QStringList &reg = out[p + QStringLiteral("RegAddressStart")];
        const qint64 start = write ? d.mWStartAdr : d.mRStartAdr;
        for (qint32 e = 1; e <= n; ++e) {
            const clsRWData &x = *(write ? d.GetWData(e) : d.GetRData(e));
            const bool used = x.DevNo != 0;
            k << QString::number(e);
            devNo << (used ? QString::number(x.DevNo) : QString());
            name << (used ? x.DevName : QString());
            param << (used ? x.ParamName : QString());
            ref << (used ? x.RefNo : QString());
            reg << D + formatAddress(gDataRegKind, qint32(start + e - 1));
        }
    }
    return out;
}

bool ReportExcel::SaveExcel(clsCommonData &d, const QString &sFileName, SpreadsheetProvider &provider,
                            ProgressSink *progress, const std::function<void(bool)> &setMainEnabled)
{
    msError.clear();
    if (sFileName.isEmpty())
        return false;
    const Section sec = sectionOf(d.DeviceMode());
    qint32 rect[4];
    const char *keys[4] = {"StartRow", "StartCol", "MaxRow", "MaxCol"};
    const char *defaults[4] = {"1", "1", "100", "100"};
    for (int i = 0; i < 4; ++i) {
        const QString v = iniValue(sec.name, keys[i], QString::fromLatin1(defaults[i]));
        bool ok = false;
        rect[i] = v.toInt(&ok);
        if (!ok) {
            msError = gLib().tranStr(QStringLiteral("A value of the program settings is no whole number:"))
                      + QStringLiteral(" %1/%2=%3").arg(sec.name, QString::fromLatin1(keys[i]), v);
            return false;
        }
    }
    const qint32 r0 = qMax(rect[0], 1), c0 = qMax(rect[1], 1);
    const qint32 r1 = qMin(rect[2], kXlsRows), c1 = qMin(rect[3], kXlsCols);
    const qint64 cells = r1 >= r0 && c1 >= c0 ? qint64(r1 - r0 + 1) * (c1 - c0 + 1) : 0;

    MainWindowOff off(setMainEnabled);
    ProgressOpen shown(progress, qint32(cells));

    const QString base = iniValue(sec.name, "BaseExcelName", sec.template_);
    // The template is a file of the ExcelBase folder, never a path
    // somewhere else.
    if (!PathUtil::isPlainName(base)) {
        msError = gLib().tranStr(QStringLiteral("The template named in the program settings is no file name:"))
                  + QStringLiteral(" %1/BaseExcelName=%2").arg(sec.name, base);
        return false;
    }
    const QString folder = PathUtil::joinPath(UserFolders::userDataFolder(), QStringLiteral("ExcelBase"));
    const QString templatePath = PathUtil::resolveNoCase(folder, base);
    clsExcelCtrl xl(provider);
    if (!xl.load(templatePath, true)) {
        msError = xl.errorString();
        return false;
    }
    const QString sheetName = iniValue(sec.name, "SheatName", QStringLiteral("KV4"));
    if (!xl.setSheet(sheetName, true)) {
        msError = xl.errorString();
        return false;
    }

    const std::map<QString, QString> singles = singleValues(d);
    const std::map<QString, QStringList> columns = columnValues(d);
    const bool pump = QCoreApplication::instance() != nullptr;
    for (qint32 r = r0; r <= r1; ++r) {
        for (qint32 c = c0; c <= c1; ++c) {
            const QString text = xl.getValueString(r, c);
            if (text.startsWith(u'%')) {
                if (const auto s = singles.find(text); s != singles.end()) {
                    xl.setValueString(r, c, s->second);
                } else if (const auto col = columns.find(text); col != columns.end()) {
                    for (qsizetype n = 0; n < col->second.size(); ++n)
                        xl.setValueString(r + qint32(n), c, col->second[n]);
                }
            }
            shown.step();
            if (pump)
                QCoreApplication::processEvents();
        }
        if (!xl.chkExcel()) {
            msError = xl.errorString().isEmpty()
                          ? gLib().tranStr(QStringLiteral("The spreadsheet application ended during the export."))
                          : xl.errorString();
            return false;
        }
    }
    xl.setExcelFileName(sFileName);
    if (!xl.save(true)) {
        msError = xl.errorString();
        return false;
    }
    return true;
}
