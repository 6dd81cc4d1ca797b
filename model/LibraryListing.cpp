#include "LibraryListing.h"

#include "library/clsLibrary.h"
#include "platform/FileStamp.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <functional>

namespace {

struct Listed
{
    FileStamp stamp;
    QStringList names;
};

QMutex &listedMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, Listed> &listedFolders()
{
    static QHash<QString, Listed> listed;
    return listed;
}

// Two libraries of some ten categories each; far more means many folders
// were browsed, and starting over is cheap.
constexpr qsizetype kMaxListed = 256;

bool holdsLinks(const QString &dir)
{
    // System: broken links too.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext())
        if (it.nextFileInfo().isSymLink())
            return true;
    return false;
}

QStringList listing(const QString &key, const QString &dir, const std::function<QStringList()> &list)
{
    // A relative name would depend on the working folder.
    const FileStamp before = QDir::isAbsolutePath(dir) ? FileStamp::of(dir) : FileStamp();
    if (!before.isDir())
        return list();
    {
        QMutexLocker lock(&listedMutex());
        const auto it = listedFolders().constFind(key);
        if (it != listedFolders().constEnd() && it->stamp == before)
            return it->names;
    }
    const QStringList names = list();
    // Any change after `before` gives the folder a later time, so a folder
    // settled then and unchanged now was listed as it still is.
    const bool keep = before.isSettled() && FileStamp::of(dir) == before && !holdsLinks(dir);
    QMutexLocker lock(&listedMutex());
    auto &listed = listedFolders();
    if (!keep) {
        listed.remove(key);
    } else {
        if (listed.size() >= kMaxListed && !listed.contains(key))
            listed.clear();
        listed.insert(key, Listed{before, names});
    }
    return names;
}

} // namespace

QStringList LibraryListing::folders(const QString &sDir)
{
    return listing(QStringLiteral("folders\n") + sDir, sDir, [&] { return gLib().getFolderListEx(sDir); });
}

QStringList LibraryListing::files(const QString &sDir, const QString &sExts)
{
    return listing(QStringLiteral("files\n") + sExts + u'\n' + sDir, sDir,
                   [&] { return gLib().getFileListEx(sDir, sExts); });
}
