#include "ReportCsv.h"

#include "model/clsCommonData.h"
#include "model/mdlRegister.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

constexpr qint32 kNormal = 0;
constexpr qint32 kSimple = 1;
constexpr qint32 kCompatible = 2;

QString tr(const char *key) { return gLib().tranStr(QString::fromLatin1(key)); }

// One record: fields joined by ",", CR LF at the end.
class Record
{
public:
    Record &text(const QString &s)
    {
        QString q = s;
        q.replace(u'"', QStringLiteral("\"\""));
        m_fields << u'"' + q + u'"';
        return *this;
    }
    Record &number(qint64 n)
    {
        m_fields << QString::number(n);
        return *this;
    }
    Record &none()
    {
        m_fields << QString();
        return *this;
    }
    QByteArray bytes() const { return Codepage::toAnsi(m_fields.join(u',')) + "\r\n"; }

private:
    QStringList m_fields;
};

class Report
{
public:
    explicit Report(clsCommonData &d) : m_d(d) {}

    void line(const Record &r) { m_out += r.bytes(); }
    void label(const char *key) { line(Record().text(tr(key))); }
    void spacer() { line(Record().text(QString())); }
    void value(const char *key, const QString &s) { line(Record().text(tr(key)).text(s)); }
    void number(const char *key, qint64 n) { line(Record().text(tr(key)).number(n)); }
    // A value that the program-controller setting (or another flag) turns
    // off is written as "-".
    void valueIf(const char *key, bool on, const QString &s) { value(key, on ? s : QStringLiteral("-")); }

    QString T() const { return m_d.GetTRegLabel(); }
    QString D() const { return m_d.GetDRegLabel(); }
    QString dataAt(qint64 a) const { return D() + formatAddress(gDataRegKind, qint32(a)); }
    QString trigAt(qint64 a) const { return T() + formatAddress(gTrigRegKind, qint32(a)); }
    QString yesNo(bool b) const { return tr(b ? "True" : "False"); }

    // Lines 1..7 of every layout.
    void head(const char *modeKey)
    {
        label("Common Setting");
        value("Mode", tr(modeKey));
        number("Device Count", m_d.DeviceCount().toInt());
        const QString plc = ReportCsv::GetPLCTypeName(m_d.PLC);
        if (plc.isEmpty())
            line(Record().text(tr("PLC Type")).none());
        else
            value("PLC Type", plc);
        value("Trigger Register", T());
        value("Data Register", D());
        value("Occupation trigger address", D() + m_d.OccuTriggerAdr());
    }
    void occupation()
    {
        value("PLCComm error count address", dataAt(m_d.mOccuTriggerAdr));
        value("PLCComm count address", dataAt(qint64(m_d.mOccuTriggerAdr) + 1));
        value("Firmware version address", dataAt(qint64(m_d.mOccuTriggerAdr) + 2));
    }
    void tables(bool on)
    {
        valueIf("Write/read trigger flag address", on, T() + m_d.TriggerAdr());
        valueIf("Write table start address", on, trigAt(qint64(m_d.mTriggerAdr) + 20));
        valueIf("Read table start address", on, trigAt(qint64(m_d.mTriggerAdr) + 120));
    }
    void models()
    {
        spacer();
        label("Model Setting");
        line(Record()
                 .text(tr("Device No."))
                 .text(tr("Category"))
                 .text(tr("DeviceName"))
                 .text(tr("Type"))
                 .text(tr("ParameterName"))
                 .text(tr("Reference"))
                 .text(tr("Address")));
        m_out += ReportCsv::SaveDeviceData(m_d);
    }
    void list(const char *titleKey, bool write)
    {
        spacer();
        label(titleKey);
        line(Record()
                 .text(tr("No."))
                 .text(tr("Device No."))
                 .text(tr("DeviceName"))
                 .text(tr("ParameterName"))
                 .text(tr("Reference"))
                 .text(tr("Address")));
        const qint32 n = qBound(0, m_d.lMaxRWRegista, clsCommonData::kMaxRWEntry);
        const qint64 start = write ? m_d.mWStartAdr : m_d.mRStartAdr;
        for (qint32 k = 1; k <= n; ++k) {
            const clsRWData &e = *(write ? m_d.GetWData(k) : m_d.GetRData(k));
            Record r;
            r.number(k);
            if (e.DevNo == 0) {
                for (int i = 0; i < 5; ++i)
                    r.text(QStringLiteral("-"));
            } else {
                r.number(e.DevNo).text(e.DevName).text(e.ParamName).text(e.RefNo).text(dataAt(start + k - 1));
            }
            line(r);
        }
    }

    clsCommonData &m_d;
    QByteArray m_out;
};

} // namespace

QString ReportCsv::GetPLCTypeName(qint32 lPLC)
{
    switch (lPLC) {
    case 0:
        return tr("Mitsubishi");
    case 1:
        return tr("Omron");
    case 2:
        return tr("Keyence");
    default:
        return QString();
    }
}

QByteArray ReportCsv::SaveNormalCSV(clsCommonData &d)
{
    Report r(d);
    r.head("Normal");
    const bool on = d.bProConSet;
    r.valueIf("Trigger start address", on, r.T() + d.TriggerAdr());
    r.valueIf("Write data address", on, r.D() + d.WDataAdr());
    r.valueIf("Read data address", on, r.D() + d.RDataAdr());
    r.number("Start delay timer", d.MaxTimer());
    r.occupation();
    r.tables(on);
    r.models();
    return r.m_out;
}

QByteArray ReportCsv::SaveCompatiCSV(clsCommonData &d)
{
    Report r(d);
    r.head("Compatible");
    r.number("Start delay timer", d.MaxTimer());
    r.occupation();
    r.value("Write trigger start address", r.T() + d.lWriteTrigAdr());
    r.value("Write data start address", r.D() + d.lWriteDataAdr());
    r.models();
    return r.m_out;
}

QByteArray ReportCsv::SaveSimpleCSV(clsCommonData &d)
{
    Report r(d);
    r.head("Simple");
    const bool on = d.bProConSet;
    r.value("Use Procon trigger setting", r.yesNo(on));
    r.valueIf("Write/read trigger flag address", on, r.T() + d.TriggerAdr());
    r.valueIf("Write data start address", on, r.D() + d.WDataAdr());
    r.valueIf("Read data start address", on, r.D() + d.RDataAdr());
    r.number("Start delay timer", d.MaxTimer());
    r.occupation();
    r.tables(on);
    r.value("Use read trigger", r.yesNo(d.bReadTrigger));
    r.valueIf("Read trigger register", d.bReadTrigger, r.T() + d.lReadTrigger());
    r.value("Use completion code", r.yesNo(d.bCompCode));
    r.valueIf("Completion code register", d.bCompCode, r.T() + d.lCompCode());
    r.models();
    r.list("Simple write", true);
    r.list("Simple read", false);
    return r.m_out;
}

QByteArray ReportCsv::build(clsCommonData &d)
{
    switch (d.DeviceMode()) {
    case kNormal:
        return SaveNormalCSV(d);
    case kSimple:
        return SaveSimpleCSV(d);
    case kCompatible:
        return SaveCompatiCSV(d);
    default:
        return QByteArray();
    }
}

QByteArray ReportCsv::SaveDeviceData(clsCommonData &d)
{
    Report out(d);
    const qint32 count = qBound(1, d.DeviceCount().toInt(), clsCommonData::kMaxDevice);
    for (qint32 i = 1; i <= count; ++i) {
        const clsDeviceData &slot = *d.GetDeviceData(i);
        const qint32 typeIndex = slot.TypeIndex().toInt();
        if (!slot.DeviceInfo.CheckTypeIdx(typeIndex))
            continue;
        const std::shared_ptr<clsType> type = slot.DeviceInfo.ParamType(typeIndex);
        if (!type)
            continue;
        // Every instrument starts a register of its own: the first row
        // never continues the previous instrument's bits.
        qint64 word = -1;
        qint32 bit = 0;
        std::optional<qint32> previous;
        for (qint32 j = 0; j < type->ScrMax(); ++j) {
            const QStringList f = type->Scr(j).split(u',');
            bool isNumber = false;
            const qint32 parsed = f.size() >= 3 ? f[2].trimmed().toInt(&isNumber) : 0;
            const qint32 ref = isNumber ? parsed : -1;
            QString address;
            if (ref < 1 || ref >= 20000) {
                ++word;
                bit = 0;
                address = out.dataAt(slot.mlDReg + word);
            } else {
                if (previous && ref == *previous + 1 && bit < 7) {
                    ++bit;
                } else {
                    ++word;
                    bit = 0;
                }
                address = out.dataAt(slot.mlDReg + word) + u'.' + QString::number(bit);
            }
            previous = ref;
            if (f.size() < 3)
                continue;
            out.line(Record()
                         .number(i)
                         .text(slot.CategoryName)
                         .text(slot.DeviceName)
                         .text(slot.TypeName)
                         .text(f[1])
                         .text(f[2])
                         .text(address));
        }
    }
    return out.m_out;
}

bool ReportCsv::writeFile(const QString &sFileName, const QByteArray &bytes)
{
    msError.clear();
    QSaveFile f(sFileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        msError = tr("The report could not be written:") + u' ' + QDir::toNativeSeparators(sFileName)
                  + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}
