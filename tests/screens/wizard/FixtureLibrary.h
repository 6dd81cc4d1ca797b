#pragma once
// A small definition library of our own, in place of the shipped one, so
// the wizard's tests know every register count and list length:
//   Data/01_CatA/01_MA.csv  T1: delay 5 s, (30101,10): 10 registers,
//                               rows "－", 30101..30110
//                           T2: delay 3 s, (101,3) (105,1) (30142,1):
//                               3 registers, rows "－", 101, 102, 103,
//                               105, 30142
//   Data/01_CatA/02_MB.csv  S1: delay 2 s, (30101,5): 5 registers
//   Data/02_CatB/01_MC.csv  M1: delay 1 s, (1,9): nine bits, 2 registers
//                               (the shorter category)
//   Data_c/01_CatC/01_C1.csv  C1: delay 4 s, (30101,18): 18 registers,
//                               then the spare and the error row
//   Data_ref/01_CatA/01_MA.csv and 02_MB.csv: a few parameters
// and a Version.txt in each root.
#include "platform/Codepage.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>

namespace wizardtest {

struct FixtureType {
    const char *name;
    int delay;
    QList<std::pair<QString, int>> refs;
    QStringList rows; // reference field of each screen row, the status row included
};

inline QByteArray definitionFile(const QString &category, const QString &model, const QList<FixtureType> &types)
{
    QStringList out{QStringLiteral("KV4D Device Information File Version,1"), QStringLiteral("DeviceType,") + category,
                    QStringLiteral("DeviceName,") + model,
                    QStringLiteral("TypeMax,") + QString::number(types.size())};
    int no = 0;
    for (const FixtureType &t : types) {
        out << QStringLiteral(",,,") << QStringLiteral("TypeNo.,%1").arg(++no)
            << QStringLiteral("TypeName,") + QString::fromUtf8(t.name) << QStringLiteral("R/W(1/0),0")
            << QStringLiteral("StartDelayTimer(Sec),%1").arg(t.delay) << QStringLiteral("CommDeviceChangeTimer(mSec),30")
            << QStringLiteral("TransTimingTimer(mSec),10") << QStringLiteral("NoResponseJudgmentTimer(mSec),300")
            << QStringLiteral("ReferenceMax,6");
        for (int i = 0; i < 6; ++i)
            out << (i < t.refs.size() ? QStringLiteral("Reference,%1,%2").arg(t.refs.at(i).first).arg(t.refs.at(i).second)
                                      : QStringLiteral("Reference,-,0"));
        out << QStringLiteral("ScreenInfoMax,%1").arg(t.rows.size());
        for (int i = 0; i < t.rows.size(); ++i)
            out << QStringLiteral("ScreenInfo,%1,P%1,%2").arg(i).arg(t.rows.at(i));
    }
    return Codepage::toAnsi(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

inline QStringList wordRows(int first, int count, bool compatible = false)
{
    QStringList rows;
    if (!compatible)
        rows << QString::fromUtf8("－");
    for (int i = 0; i < count; ++i)
        rows << QString::number(first + i);
    if (compatible)
        rows << QStringLiteral("-") << QStringLiteral("-");
    return rows;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Replaces the libraries of home's data folder with the fixture.
inline bool installFixtureLibrary(const TempHome &home)
{
    const QString root = home.dataFolder() + u'/';
    for (const char *sub : {"Data", "Data_c", "Data_ref"})
        QDir(root + QString::fromLatin1(sub)).removeRecursively();
    const QString dash = QString::fromUtf8("－");
    QStringList t2Rows{dash, "101", "102", "103", "105", "30142"};
    QStringList bitRows{dash};
    for (int i = 1; i <= 9; ++i)
        bitRows << QString::number(i);
    bool ok = true;
    ok &= writeFile(root + "Data/01_CatA/01_MA.csv",
                    definitionFile("CatA", "MA",
                                   {{"T1", 5, {{"30101", 10}}, wordRows(30101, 10)},
                                    {"T2", 3, {{"101", 3}, {"105", 1}, {"30142", 1}}, t2Rows}}));
    ok &= writeFile(root + "Data/01_CatA/02_MB.csv",
                    definitionFile("CatA", "MB", {{"S1", 2, {{"30101", 5}}, wordRows(30101, 5)}}));
    ok &= writeFile(root + "Data/02_CatB/01_MC.csv", definitionFile("CatB", "MC", {{"M1", 1, {{"1", 9}}, bitRows}}));
    ok &= writeFile(root + "Data_c/01_CatC/01_C1.csv",
                    definitionFile("CatC", "C1", {{"C1", 4, {{"30101", 18}}, wordRows(30101, 18, true)}}));
    ok &= writeFile(root + "Data_ref/01_CatA/01_MA.csv",
                    "Basic,SV,30101\r\nBasic,PV,30102\r\nAlarm,AL1,30201\r\nAlarm,AL1b,30201\r\n");
    ok &= writeFile(root + "Data_ref/01_CatA/02_MB.csv", "Basic,SV,30101\r\n");
    ok &= writeFile(root + "Data/Version.txt", "V9.01\r\nfixture normal\r\n");
    ok &= writeFile(root + "Data_c/Version.txt", "V9.02\r\nfixture compatible\r\n");
    ok &= writeFile(root + "Data_ref/Version.txt", "V9.03\r\nfixture dictionary\r\n");
    return ok;
}

} // namespace wizardtest

#include "WizardFixture.h"

namespace wizardtest {

// env set up in `mode` over the fixture library, the settings reset on it.
inline bool setUpWithFixture(Env &env, qint32 mode = 0)
{
    // A second home made while the first is still there would be undone
    // when the first goes.
    if (env.home)
        env.tearDown();
    if (!env.setUp(mode) || !installFixtureLibrary(*env.home))
        return false;
    env.data->ClearData();
    return true;
}

// The user's pick of entry index in a list box.
inline void pick(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace wizardtest
