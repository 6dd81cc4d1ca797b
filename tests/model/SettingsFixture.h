#pragma once
// Shared by the tests of the settings object, its setting file and its
// command set: the shipped data set installed in a private data folder,
// full configurations of each mode built from it, and a dump of every
// field a configuration holds, so two objects compare field by field.
#include "ModelTestSupport.h"

#include "model/DeviceMode.h"
#include "model/ProgressSink.h"
#include "model/UserPrompt.h"
#include "model/clsCommonData.h"

#include "library/clsLibrary.h"
#include "support/FileBytes.h"

#include <QFile>
#include <memory>

// Modes, for readability of the tables.
constexpr qint32 kNormal = DeviceMode::Normal;
constexpr qint32 kSimple = DeviceMode::SimpleRW;
constexpr qint32 kCompatible = DeviceMode::Compatible;

// One line per field of the configuration, slots 0..31 and list
// entries 0..200 included, plus the two register kinds.
inline QStringList dumpSettings(clsCommonData &d)
{
    QStringList out;
    const auto b = [](bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); };
    out << QStringLiteral("mode=%1 count=%2 dummy=%3 maxTimer=%4 loading=%5")
               .arg(d.DeviceMode())
               .arg(d.DeviceCount())
               .arg(d.mDummyDeviceCount)
               .arg(d.MaxTimer())
               .arg(b(d.Loading()));
    out << QStringLiteral("plc=%1 kinds=%2/%3 bWrite=%4 proCon=%5 compCode=%6 readTrigger=%7 maxRW=%8")
               .arg(d.PLC)
               .arg(gTrigRegKind)
               .arg(gDataRegKind)
               .arg(b(d.bWrite), b(d.bProConSet), b(d.bCompCode), b(d.bReadTrigger))
               .arg(d.lMaxRWRegista);
    out << QStringLiteral("addr %1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(d.mlCompCode)
               .arg(d.mlReadTrigger)
               .arg(d.mlWriteTrigAdr)
               .arg(d.mTriggerAdr)
               .arg(d.mRStartAdr)
               .arg(d.mWStartAdr)
               .arg(d.mOccuTriggerAdr)
               .arg(d.mlWriteDataAdr)
               .arg(d.mWDataAdr);
    out << QStringLiteral("rdata=%1 file=%2 version=%3 error=%4 dataPath=%5")
               .arg(d.mRDataAdr)
               .arg(d.sDataFileName, d.mKV4Version, d.sLastErrorCode, d.DataPath);
    for (qint32 i = 0; i <= clsCommonData::kMaxDevice; ++i) {
        const clsDeviceData &s = *d.GetDeviceData(i);
        const auto t = s.GetTypeList(s.TypeIndex().toInt());
        out << QStringLiteral("dev%1 %2/%3/%4 at %5 [%6] [%7] [%8] [%9]")
                   .arg(i)
                   .arg(s.FolderIndex(), s.DeviceIndex(), s.TypeIndex())
                   .arg(s.mlDReg)
                   .arg(s.CategoryName, s.DeviceName, s.TypeName, s.DataFile)
            + (t ? QStringLiteral(" timers %1/%2/%3")
                       .arg(t->CommDeviceChangeTimer)
                       .arg(t->TransTimingTimer)
                       .arg(t->NoResponseJudgmentTimer)
                 : QString());
    }
    for (qint32 i = 0; i <= clsCommonData::kMaxRWEntry; ++i) {
        for (clsRWData *e : {d.GetWData(i), d.GetRData(i)})
            out << QStringLiteral("rw%1 %2 %3 %4 [%5] [%6] [%7] [%8]")
                       .arg(i)
                       .arg(e->Mode)
                       .arg(e->No)
                       .arg(e->DevNo)
                       .arg(e->DevName, e->ParamName, e->RefNo, e->mDAddress);
    }
    return out;
}

// The lines in which two dumps differ, for a readable failure.
inline std::string differences(const QStringList &a, const QStringList &b)
{
    std::string out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = a.value(i), y = b.value(i);
        if (x != y)
            out += "\n  - " + x.toStdString() + "\n  + " + y.toStdString();
    }
    return out;
}

class SettingsTest : public ModelTest
{
protected:
    SettingsTest()
    {
        const QString data = sourceDir() + QStringLiteral("/data/");
        copyTree(data + QStringLiteral("Data"), QStringLiteral("Data"));
        copyTree(data + QStringLiteral("Data_c"), QStringLiteral("Data_c"));
        copyTree(data + QStringLiteral("Data_ref"), QStringLiteral("Data_ref"));
    }

    // A new settings object in `mode`, as the mode screen leaves it.
    static std::unique_ptr<clsCommonData> fresh(qint32 mode)
    {
        auto d = std::make_unique<clsCommonData>();
        d->setDeviceMode(mode);
        d->ClearData();
        return d;
    }

    static void choose(clsDeviceData &slot, qint32 folder, qint32 device, qint32 type)
    {
        slot.setFolderIndex(QString::number(folder));
        slot.setDeviceIndex(QString::number(device));
        slot.setTypeIndex(QString::number(type));
    }

    // Four instruments of different sizes, repeated over the slots: in the
    // Normal library VC31 type 1 (4 registers), VG300 type 2 (14), VL100
    // type 3 (100), VT30 type 1 (2); in the Compatible library VC31 type 2
    // (18), 30CH type 1 (30), VT30 type 3 (21), VC72 type 1 (8).
    static void chooseMixed(clsCommonData &d, qint32 count)
    {
        static const qint32 normal[4][3] = {{0, 0, 0}, {3, 0, 1}, {5, 1, 2}, {2, 1, 0}};
        static const qint32 compat[4][3] = {{0, 0, 1}, {1, 3, 0}, {2, 1, 2}, {0, 2, 0}};
        d.setDeviceCount(QString::number(count));
        const auto &c = d.DeviceMode() == kCompatible ? compat : normal;
        for (qint32 i = 1; i <= count; ++i) {
            const auto &p = c[(i - 1) % 4];
            choose(*d.GetDeviceData(i), p[0], p[1], p[2]);
        }
    }

    // Everything a configuration of `mode` can hold, nothing at its default:
    // 31 mixed instruments placed one after the other, every address moved,
    // and in Simple R/W mode all 200 + 200 list entries in use with
    // hexadecimal "W" registers under a Mitsubishi PLC.
    static std::unique_ptr<clsCommonData> full(qint32 mode)
    {
        auto d = fresh(mode);
        d->PLC = mode == kSimple ? 0 : (mode == kNormal ? 1 : 2);
        if (mode == kSimple) {
            gTrigRegKind = 1;
            gDataRegKind = 1;
        }
        chooseMixed(*d, 31);
        d->GetDeviceData(1)->mlDReg = 1000;
        d->DregCalc();
        d->calcMaxTimer();
        d->bWrite = true;
        d->mTriggerAdr = 3000;
        d->mOccuTriggerAdr = 150;
        d->mWDataAdr = 3400;
        d->mRDataAdr = 3500;
        d->mlCompCode = 3900;
        d->mlReadTrigger = 3910;
        d->mlWriteTrigAdr = 4200;
        d->mlWriteDataAdr = 4400;
        d->bProConSet = mode != kSimple;
        d->bCompCode = mode == kSimple;
        d->bReadTrigger = mode == kSimple;
        // A device name with a character cp932 holds in two bytes.
        d->GetDeviceData(2)->TypeName = QStringLiteral(u"温度・湿度");
        // The lists mean something in Simple R/W mode only (other modes
        // neither read nor send them). An entry's own address stays empty,
        // as everywhere in the program: an entry's register follows from
        // the list's start.
        for (qint32 i = 1; mode == kSimple && i <= clsCommonData::kMaxRWEntry; ++i) {
            clsRWData &w = *d->GetWData(i);
            w.No = i;
            w.DevNo = (i - 1) % 31 + 1;
            w.DevName = d->GetDeviceData(w.DevNo)->DeviceName;
            w.ParamName = QStringLiteral(u"書込%1").arg(i);
            w.RefNo = QString::number(30100 + i);
            clsRWData &r = *d->GetRData(i);
            r.No = i;
            r.DevNo = 31 - (i - 1) % 31;
            r.DevName = d->GetDeviceData(r.DevNo)->DeviceName;
            r.ParamName = QStringLiteral(u"読出%1").arg(i);
            r.RefNo = QString::number(10000 + i);
        }
        return d;
    }

    static QString lastSettingData()
    {
        return gLib().loadINIParam(QStringLiteral("DATA"), QStringLiteral("LastSettingData"), QStringLiteral("<none>"));
    }
};

// Records what the reader shows.
class RecordingProgress : public ProgressSink
{
public:
    explicit RecordingProgress(const clsCommonData *watched = nullptr) : m_watched(watched) {}
    void showModeless(const QString &sTitle, qint32 lMax) override
    {
        calls << QStringLiteral("open %1 %2").arg(sTitle).arg(lMax);
        m_max = lMax;
        m_value = 0;
    }
    void SetSubTitle(const QString &sTitle) override { calls << QStringLiteral("sub %1 at %2").arg(sTitle).arg(m_value); }
    qint32 Value() const override { return m_value; }
    void setValue(qint32 lValue) override
    {
        if (m_watched && !m_watched->Loading())
            notLoadingWhileShown = true;
        if (lValue > m_max)
            m_max = lValue;
        m_value = lValue;
    }
    qint32 Max() const override { return m_max; }
    void FormClose() override { calls << QStringLiteral("close at %1 of %2").arg(m_value).arg(m_max); }

    QStringList calls;
    bool notLoadingWhileShown = false;

private:
    const clsCommonData *m_watched;
    qint32 m_value = 0;
    qint32 m_max = 0;
};

class ScriptedPrompt : public UserPrompt
{
public:
    explicit ScriptedPrompt(bool answer) : m_answer(answer) {}
    bool askYesNo(const QString &sPrompt, const QString &sTitle) override
    {
        asked << sTitle + QStringLiteral(": ") + sPrompt;
        return m_answer;
    }
    QStringList asked;

private:
    bool m_answer;
};
