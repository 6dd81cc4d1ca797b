#pragma once
// Shared by the model tests: a private data folder per test (TempHome),
// program-wide values put back before and after each test, and small file
// helpers for building definition and dictionary trees.
#include "support/TempHome.h"

#include "library/mdlGlobals.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class ModelTest : public ::testing::Test
{
protected:
    ModelTest() { resetGlobals(); }
    ~ModelTest() override { resetGlobals(); }

    TempHome home;

    QString dataFolder() const { return home.dataFolder(); }
    QString dataPath(const QString &relative) const { return dataFolder() + u'/' + relative; }

    // Writes bytes to a file below the data folder, making its folders.
    void writeBytes(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = dataPath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    // Writes lines as cp932 with CR LF after each.
    void writeLines(const QString &relative, const QStringList &lines) const
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += Codepage::toAnsi(l) + "\r\n";
        writeBytes(relative, bytes);
    }
    void makeFolder(const QString &relative) const { QDir().mkpath(dataPath(relative)); }

    // Copies the tree below src into the data folder as `relative`.
    void copyTree(const QString &src, const QString &relative) const
    {
        const QDir from(src);
        ASSERT_TRUE(from.exists()) << src.toStdString();
        QDirIterator it(src, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = dataPath(relative + u'/' + from.relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
        }
    }
};
