#pragma once
// Common ground of the serial-link tests: a private data folder with a Log
// folder, the program INI's COMM section, the program log read back, and
// frames built by hand.
#include "library/clsINI.h"
#include "library/mdlGlobals.h"
#include "support/EventWait.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace linktest {

inline const QByteArray STX("\x02");
inline const QByteArray ETX("\x03");

// STX body ETX, its block check and CR LF, computed here rather than by the
// program's own helper.
inline QByteArray frame(const QByteArray &body)
{
    unsigned sum = 0;
    for (char c : body + ETX)
        sum += static_cast<unsigned char>(c);
    const char *hex = "0123456789ABCDEF";
    QByteArray out = STX + body + ETX;
    out += hex[sum & 0x0F];
    out += hex[(sum >> 4) & 0x0F];
    return out + "\r\n";
}

using testsupport::pumpUntil;

class LinkTest : public ::testing::Test
{
protected:
    LinkTest()
    {
        resetGlobals();
        QDir().mkpath(home.dataFolder() + "/Log");
    }
    ~LinkTest() override { resetGlobals(); }

    // Writes COMM/key into the program INI (before the link is made).
    void setComm(const QString &key, const QString &value)
    {
        clsINI ini;
        ASSERT_TRUE(ini.putIniData("COMM", key, value));
    }

    QString programIni() const { return home.dataFolder() + "/Tarnix.ini"; }

    // The text of every record of the program log in the order written
    // (trailing blanks removed), e.g. "[N]:[S][STX]90,1,[ETX]5F[CR][LF]".
    QStringList logRecords() const
    {
        QFile f(home.dataFolder() + "/Log/Tarnix.log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray file = f.readAll();
        if (file.size() < 16)
            return {};
        const qint32 size = qFromLittleEndian<qint32>(file.constData() + 4);
        const qint32 last = qFromLittleEndian<qint32>(file.constData() + 8);
        QStringList out;
        for (qint32 i = 1; i <= last; ++i) {
            QByteArray text = file.mid(16 + (i - 1) * size + 25, size - 27);
            while (text.endsWith(' '))
                text.chop(1);
            out << QString::fromLatin1(text);
        }
        return out;
    }

    int countRecords(const QString &prefix) const
    {
        int n = 0;
        for (const QString &r : logRecords())
            n += r.startsWith(prefix) ? 1 : 0;
        return n;
    }

    TempHome home;
};

} // namespace linktest
