#pragma once
// Common ground of the transfer screens' tests: a private data folder with
// the shipped definition libraries and reference dictionary, the program
// INI's serial settings, configurations of each mode, the frames a send of
// one must carry, the setting file a configuration saves to, and the
// program log read back.
#include "library/clsINI.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "support/FileBytes.h"
#include "support/SendFrames.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QtEndian>
#include <memory>

namespace transfertest {

constexpr qint32 kNormal = 0;
constexpr qint32 kSimple = 1;
constexpr qint32 kCompatible = 2;

// The data folder of a fresh install: Data, Data_c, Data_ref and Log.
inline bool installData(const TempHome &home)
{
    const QString src = sourceDir() + QStringLiteral("/data/");
    for (const QString &sub : {QStringLiteral("Data"), QStringLiteral("Data_c"), QStringLiteral("Data_ref")}) {
        const QDir from(src + sub);
        if (!from.exists())
            return false;
        QDirIterator it(from.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = home.dataFolder() + u'/' + sub + u'/' + from.relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(file, target))
                return false;
        }
    }
    return QDir().mkpath(home.dataFolder() + QStringLiteral("/Log"));
}

// COMM/key of the program INI, read by the link when it is made.
inline void setComm(const QString &key, const QString &value)
{
    clsINI ini;
    ini.putIniData(QStringLiteral("COMM"), key, value);
}

// A settings object as the mode screen leaves it, with the reference
// dictionary read, and the device version a connection check would have
// stored.
inline std::unique_ptr<clsCommonData> freshSettings(qint32 mode)
{
    auto d = std::make_unique<clsCommonData>();
    d->setDeviceMode(mode);
    d->ClearData();
    d->RefDic().makeRefDictrionary();
    d->RefDic().makeComboStr();
    d->mKV4Version = QStringLiteral("200D");
    return d;
}

// The n-th reference number (from 0) the dictionary knows for the model of
// slot dev; "" when it knows fewer.
inline QString knownReference(clsCommonData &d, qint32 dev, int n)
{
    const QStringList refs = d.RefDic().RefToCatParam.value(d.GetDeviceData(dev)->DeviceName).keys();
    return n < refs.size() ? refs.at(n) : QString();
}

// A configuration of `mode` in which everything the device keeps differs
// from the defaults: four instruments of different models and types at
// placements of their own, the mode's addresses moved and, in Simple R/W
// mode, hexadecimal registers with a Mitsubishi PLC, the program-controller,
// completion-code and read-trigger registers in use and list entries with
// references the dictionary knows (entry 7 of each list left unused).
inline std::unique_ptr<clsCommonData> sampleConfig(qint32 mode, qint32 count = 4)
{
    auto d = freshSettings(mode);
    static const qint32 normal[4][3] = {{0, 0, 0}, {3, 0, 1}, {5, 1, 2}, {2, 1, 0}};
    static const qint32 compat[4][3] = {{0, 0, 1}, {1, 3, 0}, {2, 1, 2}, {0, 2, 0}};
    const auto &choice = mode == kCompatible ? compat : normal;
    d->PLC = mode == kSimple ? 0 : 1;
    if (mode == kSimple) {
        gTrigRegKind = 1;
        gDataRegKind = 1;
    }
    d->setDeviceCount(QString::number(count));
    for (qint32 i = 1; i <= count; ++i) {
        clsDeviceData &slot = *d->GetDeviceData(i);
        const auto &c = choice[(i - 1) % 4];
        slot.setFolderIndex(QString::number(c[0]));
        slot.setDeviceIndex(QString::number(c[1]));
        slot.setTypeIndex(QString::number(c[2]));
        slot.mlDReg = 1000 + 130 * (i - 1);
    }
    d->calcMaxTimer();
    d->mOccuTriggerAdr = 150;
    if (mode == kCompatible) {
        d->mlWriteTrigAdr = 4200;
        d->mlWriteDataAdr = 4400;
        return d;
    }
    d->mTriggerAdr = 3000;
    d->mWDataAdr = 3400;
    d->mRDataAdr = 3500;
    if (mode == kNormal)
        return d;
    d->mWStartAdr = 6000;
    d->mRStartAdr = 6300;
    d->bProConSet = true;
    d->bCompCode = true;
    d->mlCompCode = 3900;
    d->bReadTrigger = true;
    d->mlReadTrigger = 3910;
    auto fill = [&](clsRWData &e, qint32 dev, int refIndex) {
        e.DevNo = dev;
        e.DevName = d->GetDeviceData(dev)->DeviceName;
        e.RefNo = knownReference(*d, dev, refIndex);
        e.ParamName = d->RefDic().FindCatParam(e.DevName, e.RefNo).section(u',', 1, 1);
    };
    for (qint32 i = 1; i <= 8; ++i) {
        if (i == 7)
            continue;
        fill(*d->GetWData(i), (i - 1) % count + 1, i);
        fill(*d->GetRData(i), i % count + 1, i + 3);
    }
    return d;
}

using testsupport::sendFrames;

// The setting file d saves to (under a fixed name, so two objects compare).
inline QByteArray savedFile(clsCommonData &d, const TempHome &home, const QString &name)
{
    const QString path = home.file(name);
    QFile::remove(path);
    if (!d.save(path))
        return QByteArray();
    return readAll(path);
}

// The program log's records, oldest first (the ring may have wrapped), as
// text without time stamp and padding: "[N]:[S][STX]90,1,[ETX]5F[CR][LF]".
inline QStringList programLog(const TempHome &home)
{
    const QByteArray all = readAll(home.dataFolder() + QStringLiteral("/Log/Tarnix.log"));
    if (all.size() < 16)
        return {};
    const qint32 count = qFromLittleEndian<qint32>(all.constData());
    const qint32 size = qFromLittleEndian<qint32>(all.constData() + 4);
    const qint32 last = qFromLittleEndian<qint32>(all.constData() + 8);
    auto record = [&](qint32 i) {
        return QString::fromLatin1(all.mid(16 + (i - 1) * size, size).mid(25)).trimmed();
    };
    QStringList out;
    for (qint32 i = last + 1; i <= count && 16 + i * size <= all.size(); ++i) {
        const QString r = record(i);
        if (!r.isEmpty())
            out << r;
    }
    for (qint32 i = 1; i <= last && i <= count; ++i)
        out << record(i);
    return out;
}

// The frames the link logged as sent ("[S]" records), in the readable form.
inline QStringList loggedFrames(const TempHome &home)
{
    QStringList out;
    for (const QString &r : programLog(home)) {
        const int at = r.indexOf(QLatin1String(":[S]"));
        if (at >= 0 && at <= 3)
            out << r.mid(at + 4);
    }
    return out;
}

} // namespace transfertest
