#pragma once
// The private data folder a fuzz target reads its definitions from: a fresh
// temporary home (HOME and XDG_DATA_HOME point into it) holding a few files
// of the source tree's data set, so lookups read real definitions without
// making each run slow.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace fuzzsupport {

// The source tree, from this file's own path.
inline QString sourceRoot()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

inline void copyInto(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::copy(from, to);
}

// The home made by makeDataHome, removed when the run ends normally (a
// run that found something aborts and leaves it for a look).
inline std::string &homeToRemove()
{
    static std::string path;
    return path;
}

inline void removeHome()
{
    std::error_code ec;
    if (!homeToRemove().empty())
        std::filesystem::remove_all(homeToRemove(), ec);
}

// Makes /dev/shm/<name>.XXXXXX (or /tmp/...) the home and copies `files` (paths below the
// source tree's data folder) into the program's data folder there. Returns
// the home's path; aborts when no temporary folder can be made, as a
// fuzz run without its data would report nothing of worth. The home is
// removed at exit.
inline QString makeDataHome(const char *name, std::initializer_list<const char *> files)
{
    // In memory where there is such a folder: every write of the program
    // syncs its file to disk, which on a real disk costs more than the
    // rest of a run.
    const QByteArray base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? "/dev/shm/" : "/tmp/";
    QByteArray tmpl = base + name + ".XXXXXX";
    const char *dir = mkdtemp(tmpl.data());
    if (!dir)
        std::abort();
    const QString root = QString::fromLocal8Bit(dir);
    if (homeToRemove().empty())
        std::atexit(removeHome);
    homeToRemove() = dir;
    qputenv("HOME", dir);
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/share")).toLocal8Bit());
    const QString data = root + QStringLiteral("/share/Tarnix/");
    const QString src = sourceRoot() + QStringLiteral("/data/");
    for (const char *file : files)
        copyInto(src + QLatin1String(file), data + QLatin1String(file));
    return root;
}

} // namespace fuzzsupport
