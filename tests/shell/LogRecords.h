#pragma once
// Reads the records of one of the program's ring-buffer logs back, oldest
// first, as text (time stamp and padding removed), for the shell's tests.
#include "platform/Codepage.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

inline QStringList logRecords(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    if (all.size() < 16)
        return {};
    const qint32 count = qFromLittleEndian<qint32>(all.constData());
    const qint32 size = qFromLittleEndian<qint32>(all.constData() + 4);
    const qint32 last = qFromLittleEndian<qint32>(all.constData() + 8);
    QStringList out;
    for (qint32 i = 1; i <= last && i <= count; ++i) {
        const QByteArray rec = all.mid(16 + (i - 1) * size, size);
        // "[yyyy/MM/dd hh:mm:ss:zzz]" then the text, blanks, CR LF.
        out << Codepage::fromAnsi(rec.mid(25)).trimmed();
    }
    return out;
}
