#pragma once
// Whole-file reads and writes for tests that compare exact bytes.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>

// The file's bytes, or an empty array when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file with bytes, making its folder first; false when it
// could not be written whole.
inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
