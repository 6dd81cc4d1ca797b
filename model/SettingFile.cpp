#include "SettingFile.h"

#include "DeviceMode.h"
#include "ProgressSink.h"
#include "clsCommonData.h"
#include "mdlRegister.h"

#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "platform/PrivateProfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString kSystem = QStringLiteral("SYSTEM");

// The device's address fields are five decimal digits; the library-choice
// fields two, counted from 1.
constexpr qint32 kMaxFieldAddress = 99999;
constexpr qint32 kMaxChoiceIndex = 98;
// 0 Mitsubishi, 1 Omron, 2 Keyence.
constexpr qint32 kMaxPlc = 2;

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

QString tr(const char *text) { return gLib().tranStr(QString::fromUtf8(text)); }

QString deviceSection(qint32 i) { return QStringLiteral("Device%1").arg(i); }
QString wSection(qint32 i) { return QStringLiteral("WData%1").arg(i); }
QString rSection(qint32 i) { return QStringLiteral("RData%1").arg(i); }

// Nothing beyond the arrays is ever written or read, whatever the fields
// hold.
qint32 boundedList(qint32 lMax) { return std::clamp(lMax, qint32(0), clsCommonData::kMaxRWEntry); }

// Reads one setting file through the INI layer, without writing: a key
// that is missing (or empty) gives the caller's default, and `get` notes
// such a key so that it can be added to the file once the whole file has
// been read and accepted. The file is taken once, so the checks and the
// reading see the same version of it and no key costs a look at the disk.
class Reader
{
public:
    Reader(const QString &dir, const QString &title)
    {
        m_ini.setIniPath(dir);
        m_ini.setIniFileName(title);
        m_file = m_ini.snapshot();
    }

    // False when the INI layer cannot take the file's folder or name (it
    // would read another file instead).
    bool aimed(const QString &path) const { return this->path() == path; }
    QString path() const { return m_ini.IniPath() + m_ini.IniFileName(); }

    QString peek(const QString &section, const QString &key, const QString &def)
    {
        return m_file.getIniData(section, key, def);
    }

    QString get(const QString &section, const QString &key, const QString &def)
    {
        // Only what the write would change is noted: a file read back
        // into the object it came from holds nearly every default already.
        bool writeBack = false;
        const QString v = m_file.getIniData(section, key, def, writeBack);
        if (writeBack)
            m_missing.append(PrivateProfile::Entry{section, key, def});
        return v;
    }

    // The key as a whole number when it is one, else `current`.
    qint32 peekInt(const QString &section, const QString &key, qint32 current)
    {
        qint32 v = current;
        readWholeNumber(peek(section, key, QString::number(current)), v);
        return v;
    }

    void getInt(const QString &section, const QString &key, qint32 &target)
    {
        readWholeNumber(get(section, key, QString::number(target)), target);
    }

    void getFlag(const QString &section, const QString &key, bool &target)
    {
        const QString v = get(section, key, boolText(target));
        if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            target = true;
        else if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            target = false;
    }

    void getText(const QString &section, const QString &key, QString &target)
    {
        target = get(section, key, target);
    }

    // A property: its Get gives the default, its Let takes what was read
    // (and keeps the old value when that does not parse).
    void getProp(const QString &section, const QString &key, const std::function<QString()> &getter,
                 const std::function<void(const QString &)> &setter)
    {
        setter(get(section, key, getter()));
    }

    bool hasSection(const QString &section) { return m_file.hasSectionString(section); }

    // Adds the keys `get` found missing, in one write.
    void addMissing()
    {
        if (m_missing.isEmpty())
            return;
        PrivateProfile file(path());
        if (!file.writeStrings(m_missing))
            gLog().putLog(QStringLiteral("Setting file: the missing keys could not be added: ") + file.errorString(), 3);
    }

private:
    clsINI m_ini;
    clsINI::Snapshot m_file;
    QList<PrivateProfile::Entry> m_missing;
};

// Lets window events and timers run while a long file is read.
void pumpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void advance(ProgressSink *progress)
{
    if (progress)
        progress->setValue(progress->Value() + 1);
}

void subTitle(ProgressSink *progress, const char *text)
{
    if (progress)
        progress->SetSubTitle(tr(text));
}

} // namespace

const QString SettingFile::kDataInfo = QStringLiteral("KV4 Setting Data File");

QString SettingFile::extension(qint32 lDeviceMode)
{
    switch (lDeviceMode) {
    case DeviceMode::Normal:
        return QStringLiteral(".k4N");
    case DeviceMode::SimpleRW:
        return QStringLiteral(".k4S");
    case DeviceMode::Compatible:
        return QStringLiteral(".k4C");
    default:
        return QString();
    }
}

// ---- writing ------------------------------------------------------------------

bool SettingFile::write(clsCommonData &d, const QString &sFileName)
{
    m_error.clear();
    if (!gLib().checkPathName(sFileName)) {
        m_error = tr("The file name cannot be used for a setting file:") + QStringLiteral(" ") + sFileName;
        return false;
    }
    const QString dir = gLib().getDirName(sFileName);
    if (!gLib().DirExists(dir))
        gLib().makeDir(dir);

    QList<PrivateProfile::Entry> e;
    e.reserve(24 + 7 * (clsCommonData::kMaxDevice + 2 * clsCommonData::kMaxRWEntry));
    const auto put = [&e](const QString &section, const QString &key, const QString &value) {
        e.append(PrivateProfile::Entry{section, key, value});
    };
    const qint32 count = std::clamp(d.mlDeviceCount, qint32(1), clsCommonData::kMaxDevice);
    const qint32 entries = boundedList(d.lMaxRWRegista);

    put(kSystem, QStringLiteral("PLC"), QString::number(d.PLC));
    put(kSystem, QStringLiteral("TrigReg"), QString::number(gTrigRegKind));
    put(kSystem, QStringLiteral("DataReg"), QString::number(gDataRegKind));
    put(kSystem, QStringLiteral("DataInfo"), kDataInfo);
    put(kSystem, QStringLiteral("DataVersion"), QStringLiteral("1"));
    put(kSystem, QStringLiteral("lDeviceCount"), QString::number(count));
    put(kSystem, QStringLiteral("bWrite"), boolText(d.bWrite));
    put(kSystem, QStringLiteral("TriggerAdr"), d.TriggerAdr());
    put(kSystem, QStringLiteral("WDataAdr"), d.WDataAdr());
    put(kSystem, QStringLiteral("RDataAdr"), d.RDataAdr());
    put(kSystem, QStringLiteral("lMaxTimer"), QString::number(d.mlMaxTimer));

    for (qint32 i = 1; i <= count; ++i) {
        const clsDeviceData &slot = *d.mDevices[size_t(i)];
        const QString s = deviceSection(i);
        put(s, QStringLiteral("FolderIndex"), slot.FolderIndex());
        put(s, QStringLiteral("DeviceIndex"), slot.DeviceIndex());
        put(s, QStringLiteral("TypeIndex"), slot.TypeIndex());
        put(s, QStringLiteral("lDReg"), slot.lDReg());
        put(s, QStringLiteral("CategoryName"), slot.CategoryName);
        put(s, QStringLiteral("DeviceName"), slot.DeviceName);
        put(s, QStringLiteral("TypeName"), slot.TypeName);
    }

    put(kSystem, QStringLiteral("DeviceMode"), QString::number(d.DeviceMode()));
    put(kSystem, QStringLiteral("OccuTriggerAdr"), d.OccuTriggerAdr());
    put(kSystem, QStringLiteral("bProConSet"), boolText(d.bProConSet));
    put(kSystem, QStringLiteral("RStartAdr"), d.RStartAdr());
    put(kSystem, QStringLiteral("WStartAdr"), d.WStartAdr());
    put(kSystem, QStringLiteral("bCompCode"), boolText(d.bCompCode));
    put(kSystem, QStringLiteral("lCompCode"), d.lCompCode());
    put(kSystem, QStringLiteral("bReadTrigger"), boolText(d.bReadTrigger));
    put(kSystem, QStringLiteral("lReadTrigger"), d.lReadTrigger());
    put(kSystem, QStringLiteral("lMaxRWRegista"), QString::number(entries));
    put(kSystem, QStringLiteral("lWriteTrigAdr"), d.lWriteTrigAdr());
    put(kSystem, QStringLiteral("lWriteDataAdr"), d.lWriteDataAdr());

    const auto putList = [&](const std::vector<clsRWData> &list, QString (*section)(qint32)) {
        for (qint32 i = 1; i <= entries; ++i) {
            const clsRWData &r = list[size_t(i)];
            const QString s = section(i);
            put(s, QStringLiteral("Mode"), QString::number(r.Mode));
            put(s, QStringLiteral("No"), QString::number(r.No));
            put(s, QStringLiteral("DevNo"), QString::number(r.DevNo));
            put(s, QStringLiteral("DevName"), r.DevName);
            put(s, QStringLiteral("ParamName"), r.ParamName);
            put(s, QStringLiteral("RefNo"), r.RefNo);
            put(s, QStringLiteral("DAddress"), r.DAddress());
        }
    };
    putList(d.mWDataList, wSection);
    putList(d.mRDataList, rSection);

    PrivateProfile file(sFileName);
    if (!file.writeStrings(e)) {
        m_error = tr("The setting file could not be saved:") + QStringLiteral(" ") + file.errorString();
        return false;
    }
    d.sDataFileName = sFileName;
    gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), d.sDataFileName);
    return true;
}

// ---- reading --------------------------------------------------------------------

namespace {

// The values read() falls back on for a key the file lacks, which decide
// what the rest of the file must hold.
struct Fallbacks {
    qint32 count = 1;
    qint32 mode = DeviceMode::Normal;
    qint32 entries = clsCommonData::kMaxRWEntry;
    qint32 plc = 0;
    qint32 trigKind = 0;
    qint32 dataKind = 0;
    // The device number an entry keeps when its DevNo is missing; nullptr
    // for none in use (a cleared configuration).
    const std::vector<clsRWData> *wList = nullptr;
    const std::vector<clsRWData> *rList = nullptr;
};

// Everything the file holds is checked before anything is taken from it, so
// a refused file changes nothing. A value the file holds (an empty one is
// missing and falls back) must be what its field can carry: a number that
// would select a slot, an entry, a mode or a library choice that does not
// exist, or an address the device's five-digit fields cannot carry, would
// reach the screens and the frames sent to the device ("0-100" for -100).
// Returns false and sets why when the file is refused.
bool checkContent(Reader &in, const Fallbacks &fb, QString &why)
{
    const auto refuse = [&why](const QString &text) {
        why = text;
        return false;
    };
    if (in.peek(kSystem, QStringLiteral("DataInfo"), QString()) != SettingFile::kDataInfo)
        return refuse(tr("The file is not a setting file of this program."));
    if (gLib().toSingle(in.peek(kSystem, QStringLiteral("DataVersion"), QStringLiteral("9999")), 0)
        > SettingFile::kDataVersion)
        return refuse(tr("The setting file was made by a newer version of the program, or has no version."));

    // A whole number in lo..hi, or the fallback when the file lacks it. A
    // count, mode or list length (whole) must be a whole number: it decides
    // which sections are read. Any other value that is no number keeps its
    // target, as every unconverted value does.
    const auto number = [&](const QString &section, const QString &key, qint32 fallback, qint32 lo, qint32 hi,
                            const char *what, qint32 &value, bool whole = false) {
        const QString text = in.peek(section, key, QString());
        value = fallback;
        if (text.isEmpty())
            return true;
        if (!readWholeNumber(text, value)) {
            if (!whole)
                return true;
            return refuse(tr("The setting file holds a value that is not a whole number:") + QStringLiteral(" ")
                          + key + QStringLiteral("=") + text);
        }
        if (value < lo || value > hi)
            return refuse(tr(what) + QStringLiteral(" ")
                          + (section == kSystem ? QString() : QStringLiteral("[%1] ").arg(section))
                          + QString::number(value));
        return true;
    };
    // An address in its register kind, within what a frame carries; one that
    // does not parse keeps its target.
    const auto address = [&](const QString &section, const QString &key, qint32 kind) {
        const QString text = in.peek(section, key, QString());
        const qint32 v = parseAddress(kind, text, -1);
        if (text.isEmpty() || (v == -1 && parseAddress(kind, text, 0) == 0))
            return true;
        if (v < 0 || v > kMaxFieldAddress)
            return refuse(tr("The setting file holds an address outside 0..99999:") + QStringLiteral(" ")
                          + (section == kSystem ? QString() : QStringLiteral("[%1] ").arg(section)) + key
                          + QStringLiteral("=") + text);
        return true;
    };

    qint32 count = 0, mode = 0, entries = 0, plc = 0, trigKind = 0, dataKind = 0;
    if (!number(kSystem, QStringLiteral("lDeviceCount"), fb.count, 1, clsCommonData::kMaxDevice,
                "The setting file holds a device count outside 1..31:", count, true)
        || !number(kSystem, QStringLiteral("DeviceMode"), fb.mode, DeviceMode::Normal, DeviceMode::Compatible,
                   "The setting file holds an unknown mode:", mode, true)
        || !number(kSystem, QStringLiteral("lMaxRWRegista"), fb.entries, 0, clsCommonData::kMaxRWEntry,
                   "The setting file holds a list length outside 0..200:", entries, true)
        || !number(kSystem, QStringLiteral("PLC"), fb.plc, 0, kMaxPlc, "The setting file holds an unknown PLC maker:",
                   plc)
        || !number(kSystem, QStringLiteral("TrigReg"), fb.trigKind, 0, 1,
                   "The setting file holds an unknown register kind:", trigKind)
        || !number(kSystem, QStringLiteral("DataReg"), fb.dataKind, 0, 1,
                   "The setting file holds an unknown register kind:", dataKind))
        return false;
    for (const char *key : {"TriggerAdr", "lCompCode", "lReadTrigger", "lWriteTrigAdr"})
        if (!address(kSystem, QLatin1String(key), trigKind))
            return false;
    for (const char *key : {"WDataAdr", "RDataAdr", "OccuTriggerAdr", "RStartAdr", "WStartAdr", "lWriteDataAdr"})
        if (!address(kSystem, QLatin1String(key), dataKind))
            return false;

    const auto missing = [&](const QString &section) {
        return refuse(tr("The setting file is incomplete, a section is missing:") + QStringLiteral(" [") + section
                      + QStringLiteral("]"));
    };
    for (qint32 i = 1; i <= count; ++i) {
        const QString s = deviceSection(i);
        if (!in.hasSection(s))
            return missing(s);
        qint32 index = 0;
        for (const char *key : {"FolderIndex", "DeviceIndex", "TypeIndex"})
            if (!number(s, QLatin1String(key), 0, 0, kMaxChoiceIndex,
                        "The setting file holds a library choice outside 0..98:", index))
                return false;
        if (!address(s, QStringLiteral("lDReg"), dataKind))
            return false;
    }
    if (mode == DeviceMode::SimpleRW) {
        const auto checkList = [&](const std::vector<clsRWData> *list, QString (*section)(qint32)) {
            for (qint32 i = 1; i <= entries; ++i) {
                const QString s = section(i);
                if (!in.hasSection(s))
                    return missing(s);
                qint32 dev = 0;
                if (!number(s, QStringLiteral("DevNo"), list ? (*list)[size_t(i)].DevNo : 0, 0,
                            clsCommonData::kMaxDevice, "The setting file holds a device number outside 0..31:", dev))
                    return false;
                if (dev != 0 && !address(s, QStringLiteral("DAddress"), dataKind))
                    return false;
            }
            return true;
        };
        if (!checkList(fb.wList, wSection) || !checkList(fb.rList, rSection))
            return false;
    }
    return true;
}

bool openReader(const QString &sFileName, QString &path, std::optional<Reader> &in, QString &why)
{
    if (!gLib().FileExists(sFileName)) {
        why = tr("The setting file does not exist:") + QStringLiteral(" ") + sFileName;
        return false;
    }
    // A name typed on a command line may be relative; the INI layer takes a
    // folder and a name, and a bare name would send it to its own folder.
    path = QFileInfo(sFileName).absoluteFilePath();
    in.emplace(gLib().getDirName(path), gLib().getFileTitle(path));
    if (!in->aimed(path)) {
        why = tr("The file name cannot be used for a setting file:") + QStringLiteral(" ") + sFileName;
        return false;
    }
    return true;
}

} // namespace

bool SettingFile::check(const QString &sFileName, qint32 lCurrentMode)
{
    m_error.clear();
    QString path;
    std::optional<Reader> in;
    if (!openReader(sFileName, path, in, m_error))
        return false;
    // As read() meets it after the configuration was cleared: one device,
    // full lists, none in use, decimal registers, the current mode.
    Fallbacks fb;
    fb.mode = lCurrentMode;
    return checkContent(*in, fb, m_error);
}

bool SettingFile::read(clsCommonData &d, const QString &sFileName, ProgressSink *progress)
{
    m_error.clear();
    QString path;
    std::optional<Reader> reader;
    if (!openReader(sFileName, path, reader, m_error))
        return false;
    Reader &in = *reader;

    Fallbacks fb;
    fb.count = d.mlDeviceCount;
    fb.mode = d.DeviceMode();
    fb.entries = d.lMaxRWRegista;
    fb.plc = d.PLC;
    fb.trigKind = gTrigRegKind;
    fb.dataKind = gDataRegKind;
    fb.wList = &d.mWDataList;
    fb.rList = &d.mRDataList;
    if (!checkContent(in, fb, m_error))
        return false;

    d.mbLoading = true;
    // Accepted: read it in, in the order that keeps each value meaningful
    // (the mode before the slots are reset for it, the register kinds
    // before any address).
    d.sDataFileName = path;
    in.getInt(kSystem, QStringLiteral("lDeviceCount"), d.mlDeviceCount);
    // The table ends follow the count that was read, not a count the
    // screens were editing before.
    d.mDummyDeviceCount = d.mlDeviceCount;
    {
        qint32 m = d.DeviceMode();
        in.getInt(kSystem, QStringLiteral("DeviceMode"), m);
        d.setDeviceMode(m);
    }
    for (auto &slot : d.mDevices)
        slot->ClearData(d.DeviceMode());
    in.getInt(kSystem, QStringLiteral("PLC"), d.PLC);
    in.getInt(kSystem, QStringLiteral("TrigReg"), gTrigRegKind);
    in.getInt(kSystem, QStringLiteral("DataReg"), gDataRegKind);
    in.getFlag(kSystem, QStringLiteral("bWrite"), d.bWrite);
    in.getProp(kSystem, QStringLiteral("TriggerAdr"), [&] { return d.TriggerAdr(); },
               [&](const QString &v) { d.setTriggerAdr(v); });
    in.getProp(kSystem, QStringLiteral("WDataAdr"), [&] { return d.WDataAdr(); },
               [&](const QString &v) { d.setWDataAdr(v); });
    in.getProp(kSystem, QStringLiteral("RDataAdr"), [&] { return d.RDataAdr(); },
               [&](const QString &v) { d.setRDataAdr(v); });
    in.getInt(kSystem, QStringLiteral("lMaxTimer"), d.mlMaxTimer);

    const bool simple = d.DeviceMode() == DeviceMode::SimpleRW;
    if (progress) {
        progress->showModeless(tr("FileReading"), d.mlDeviceCount + (simple ? 2 * clsCommonData::kMaxRWEntry : 0));
    }
    subTitle(progress, "DeviceInfoReading");
    for (qint32 i = 1; i <= d.mlDeviceCount; ++i) {
        pumpEvents();
        advance(progress);
        clsDeviceData &slot = *d.mDevices[size_t(i)];
        const QString s = deviceSection(i);
        in.getProp(s, QStringLiteral("FolderIndex"), [&] { return slot.FolderIndex(); },
                   [&](const QString &v) { slot.setFolderIndex(v); });
        in.getProp(s, QStringLiteral("DeviceIndex"), [&] { return slot.DeviceIndex(); },
                   [&](const QString &v) { slot.setDeviceIndex(v); });
        in.getProp(s, QStringLiteral("TypeIndex"), [&] { return slot.TypeIndex(); },
                   [&](const QString &v) { slot.setTypeIndex(v); });
        in.getProp(s, QStringLiteral("lDReg"), [&] { return slot.lDReg(); },
                   [&](const QString &v) { slot.setlDReg(v); });
        in.getText(s, QStringLiteral("CategoryName"), slot.CategoryName);
        in.getText(s, QStringLiteral("DeviceName"), slot.DeviceName);
        in.getText(s, QStringLiteral("TypeName"), slot.TypeName);
    }

    subTitle(progress, "SimpleInfoReading");
    in.getProp(kSystem, QStringLiteral("OccuTriggerAdr"), [&] { return d.OccuTriggerAdr(); },
               [&](const QString &v) { d.setOccuTriggerAdr(v); });
    in.getFlag(kSystem, QStringLiteral("bProConSet"), d.bProConSet);
    in.getProp(kSystem, QStringLiteral("RStartAdr"), [&] { return d.RStartAdr(); },
               [&](const QString &v) { d.setRStartAdr(v); });
    in.getProp(kSystem, QStringLiteral("WStartAdr"), [&] { return d.WStartAdr(); },
               [&](const QString &v) { d.setWStartAdr(v); });
    in.getFlag(kSystem, QStringLiteral("bCompCode"), d.bCompCode);
    in.getProp(kSystem, QStringLiteral("lCompCode"), [&] { return d.lCompCode(); },
               [&](const QString &v) { d.setlCompCode(v); });
    in.getFlag(kSystem, QStringLiteral("bReadTrigger"), d.bReadTrigger);
    in.getProp(kSystem, QStringLiteral("lReadTrigger"), [&] { return d.lReadTrigger(); },
               [&](const QString &v) { d.setlReadTrigger(v); });
    in.getInt(kSystem, QStringLiteral("lMaxRWRegista"), d.lMaxRWRegista);
    in.getProp(kSystem, QStringLiteral("lWriteTrigAdr"), [&] { return d.lWriteTrigAdr(); },
               [&](const QString &v) { d.setlWriteTrigAdr(v); });
    in.getProp(kSystem, QStringLiteral("lWriteDataAdr"), [&] { return d.lWriteDataAdr(); },
               [&](const QString &v) { d.setlWriteDataAdr(v); });

    if (simple) {
        const auto readList = [&](std::vector<clsRWData> &list, QString (*section)(qint32)) {
            for (qint32 i = 1; i <= d.lMaxRWRegista; ++i) {
                advance(progress);
                pumpEvents();
                clsRWData &r = list[size_t(i)];
                const QString s = section(i);
                in.getInt(s, QStringLiteral("Mode"), r.Mode);
                in.getInt(s, QStringLiteral("No"), r.No);
                in.getInt(s, QStringLiteral("DevNo"), r.DevNo);
                if (r.DevNo != 0) {
                    in.getText(s, QStringLiteral("DevName"), r.DevName);
                    in.getText(s, QStringLiteral("ParamName"), r.ParamName);
                    in.getText(s, QStringLiteral("RefNo"), r.RefNo);
                    in.getProp(s, QStringLiteral("DAddress"), [&] { return r.DAddress(); },
                               [&](const QString &v) { r.setDAddress(v); });
                } else {
                    r.DevName.clear();
                    r.ParamName.clear();
                    r.RefNo.clear();
                    r.setDAddress(QString());
                }
            }
        };
        subTitle(progress, "SimpleWriteInfoReading");
        readList(d.mWDataList, wSection);
        subTitle(progress, "SimpleReadInfoReading");
        readList(d.mRDataList, rSection);
    }

    in.addMissing();
    if (progress) {
        progress->setValue(progress->Max());
        progress->FormClose();
    }
    gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), d.sDataFileName);
    d.mbLoading = false;
    return true;
}
