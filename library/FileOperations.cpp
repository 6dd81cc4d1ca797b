#include "FileOperations.h"

#include "platform/Codepage.h"
#include "platform/PathUtil.h"
#include "platform/TrimText.h"
#include "platform/UserFolders.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QStringList kEmptyListing{QString()};

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

// lstat's view: a link is a file of its own, whatever it points to.
enum class EntryKind { Missing, Link, File, Folder, Other };

EntryKind entryKind(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink())
        return EntryKind::Link;
    if (!fi.exists())
        return EntryKind::Missing;
    if (fi.isDir())
        return EntryKind::Folder;
    return fi.isFile() ? EntryKind::File : EntryKind::Other;
}

// What a move or delete cannot take as its source: ENOENT when nothing is
// there, EISDIR for a folder; 0 for a file, a link or any other entry.
qint32 sourceError(const QString &src)
{
    switch (entryKind(src)) {
    case EntryKind::Missing:
        return ENOENT;
    case EntryKind::Folder:
        return EISDIR;
    default:
        return 0;
    }
}

// Removes the entry itself (a link, not what it points to); 0 or the error.
qint32 unlinkFile(const QString &path)
{
    return ::unlink(nativeName(path).constData()) == 0 ? 0 : (errno ? errno : EIO);
}

void collectInto(const QString &dir, QStringList &out, QSet<QString> &walked)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (canonical.isEmpty() || walked.contains(canonical))
        return;
    walked.insert(canonical);
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList files, folders;
    for (const QFileInfo &fi : entries) {
        if (fi.isDir())
            folders << fi.fileName();
        else if (fi.isFile())
            files << fi.fileName();
    }
    FileOperations::sortNoCase(files);
    FileOperations::sortNoCase(folders);
    for (const QString &f : files)
        out << PathUtil::joinPath(dir, f);
    for (const QString &sub : folders)
        collectInto(PathUtil::joinPath(dir, sub), out, walked);
}

} // namespace

// Upper case by single characters, as the Windows file systems compare
// names; the order of listings follows it.
QString FileOperations::upperName(const QString &s)
{
    QString u = s;
    for (QChar &c : u)
        c = c.toUpper();
    return u;
}

void FileOperations::sortNoCase(QStringList &names)
{
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString &n : names)
        keyed.emplace_back(upperName(n), n);
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto &k : keyed)
        names << k.second;
}

bool FileOperations::wildMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toUpper() == name[n].toUpper())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Names of the entries of dir of one kind, dot names left out, sorted.
QStringList FileOperations::listNames(const QString &dir, QDir::Filters kind)
{
    const QFileInfoList entries = QDir(dir).entryInfoList(kind | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QFileInfo &fi : entries)
        names << fi.fileName();
    sortNoCase(names);
    return names;
}

void FileOperations::collectFiles(const QString &dir, QStringList &out)
{
    QSet<QString> walked;
    collectInto(dir, out, walked);
}

qint64 FileOperations::folderSize(const QString &dir)
{
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (!fi.isSymLink() && fi.isFile())
            total += fi.size();
    }
    return total;
}

QString FileOperations::groupedNumber(qint64 n, qint32 doSeparate)
{
    if (doSeparate == 0)
        return QString::number(n);
    if (doSeparate == -2)
        return QLocale::system().toString(n);
    QString digits = QString::number(std::abs(n));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return n < 0 ? QChar(u'-') + digits : digits;
}

qint32 FileOperations::copyFile(const QString &src, const QString &dst)
{
    const QFileInfo si(src);
    if (!si.exists())
        return ENOENT;
    if (si.isDir())
        return EISDIR;
    if (!si.isFile())
        return EINVAL;
    const QFileInfo di(dst);
    if (di.isDir())
        return EISDIR;
    if (di.exists() && di.canonicalFilePath() == si.canonicalFilePath())
        return EINVAL;
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return EACCES;
    // Written beside the target and renamed over it, so a copy that fails
    // half-way leaves the old file as it was.
    QTemporaryFile tmp(di.absolutePath() + QStringLiteral("/.") + di.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return QFileInfo(di.absolutePath()).isDir() ? EACCES : ENOENT;
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return EIO;
        if (n == 0)
            break;
        if (tmp.write(buf, n) != n)
            return EIO;
    }
    if (!tmp.flush())
        return EIO;
    tmp.setPermissions(si.permissions());
    if (::rename(nativeName(tmp.fileName()).constData(), nativeName(dst).constData()) != 0)
        return errno ? errno : EIO;
    tmp.setAutoRemove(false);
    return 0;
}

qint32 FileOperations::moveFile(const QString &src, const QString &dst)
{
    if (const qint32 rc = sourceError(src))
        return rc;
    if (QFileInfo(dst).isDir())
        return EISDIR;
    if (::rename(nativeName(src).constData(), nativeName(dst).constData()) == 0)
        return 0;
    if (errno != EXDEV)
        return errno ? errno : EIO;
    if (const qint32 rc = copyFile(src, dst))
        return rc;
    return unlinkFile(src);
}

qint32 FileOperations::deleteFile(const QString &src, bool toTrash)
{
    if (const qint32 rc = sourceError(src))
        return rc;
    if (toTrash)
        return QFile::moveToTrash(src) ? 0 : EIO;
    return unlinkFile(src);
}


qint32 FileOperations::apply(Kind function, const QString &from, const QString &to)
{
    const QStringList sources = from.split(QChar(0), Qt::SkipEmptyParts);
    const QStringList targets = to.split(QChar(0), Qt::SkipEmptyParts);
    if (sources.isEmpty())
        return ENOENT;
    const bool paired = function == Kind::Copy || function == Kind::Move;
    if (paired && targets.size() != sources.size())
        return EINVAL;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        qint32 rc = 0;
        switch (function) {
        case Kind::Copy:
            rc = copyFile(sources.at(i), targets.at(i));
            break;
        case Kind::Move:
            rc = moveFile(sources.at(i), targets.at(i));
            break;
        case Kind::Delete:
            rc = deleteFile(sources.at(i), false);
            break;
        case Kind::Trash:
            rc = deleteFile(sources.at(i), true);
            break;
        }
        if (rc != 0)
            return rc;
    }
    return 0;
}


qint32 FileOperations::copyFiles(const QString &srcDir, const QString &dstDir, const QStringList &names)
{
    qint32 copied = 0;
    for (const QString &name : names) {
        // Only names inside the source folder: "../x" is not one of its files.
        if (!PathUtil::isPlainName(name))
            continue;
        const QString src = PathUtil::joinPath(srcDir, name);
        if (!QFileInfo(src).isFile())
            continue;
        if (copyFile(src, PathUtil::joinPath(dstDir, name)) != 0)
            break;
        ++copied;
    }
    return copied;
}

bool FileOperations::FileExists(const QString &FileName)
{
    if (FileName.isEmpty())
        return false;
    return QFileInfo(FileName).isFile();
}

bool FileOperations::DirExists(const QString &PathName)
{
    if (PathName.isEmpty())
        return false;
    if (PathName.size() < 2 && PathName != u"/")
        return false;
    return QFileInfo(PathName).isDir();
}

QString FileOperations::getFileTitle(const QString &filePath)
{
    const qsizetype i = filePath.lastIndexOf(u'/');
    return i < 0 ? filePath : filePath.mid(i + 1);
}

QString FileOperations::getFileExt(const QString &filePath)
{
    const qsizetype i = filePath.lastIndexOf(u'.');
    return i < 0 ? QString() : filePath.mid(i + 1);
}

QString FileOperations::getFileTitleEx(const QString &filePath)
{
    const QString title = getFileTitle(filePath);
    const qsizetype i = title.lastIndexOf(u'.');
    return i < 0 ? QString() : title.left(i);
}

QString FileOperations::getDirName(const QString &filePath)
{
    const qsizetype i = filePath.lastIndexOf(u'/');
    if (i < 0)
        return filePath;
    return i == 0 ? QStringLiteral("/") : filePath.left(i);
}

QStringList FileOperations::getFileListEx(const QString &sDir, const QString &sExts)
{
    QStringList exts;
    for (QString part : sExts.split(u'\t')) {
        part.remove(u'*');
        if (!part.isEmpty())
            exts << FileOperations::upperName(part);
    }
    if (exts.isEmpty())
        return kEmptyListing;
    QStringList out;
    for (const QString &name : getFileList(sDir, QStringLiteral("*.*"))) {
        if (name.isEmpty())
            continue;
        const QString upper = FileOperations::upperName(name);
        for (const QString &e : exts) {
            if (upper.endsWith(e)) {
                out << name;
                break;
            }
        }
    }
    return out.isEmpty() ? kEmptyListing : out;
}

QStringList FileOperations::getFolderListEx(const QString &sDir)
{
    if (!DirExists(sDir))
        return kEmptyListing;
    const QStringList names = FileOperations::listNames(sDir, QDir::Dirs);
    return names.isEmpty() ? kEmptyListing : names;
}

void FileOperations::GetFileCollection(const QString &sDirName, QStringList &sFileCol)
{
    if (!DirExists(sDirName))
        return;
    FileOperations::collectFiles(sDirName, sFileCol);
}

bool FileOperations::checkTopFolder(const QString &sFolder)
{
    for (QChar c : sFolder)
        if (c != u'/')
            return false;
    return true;
}

QString FileOperations::addPath(const QString &sUpperPath, const QString &sAppPath)
{
    if (sUpperPath.isEmpty() || sUpperPath.endsWith(u'/'))
        return sUpperPath + sAppPath;
    return sUpperPath + u'/' + sAppPath;
}

bool FileOperations::checkFileName(const QString &strFileName, qint16 CounterMode)
{
    const QString name = TrimText::spaces(strFileName);
    if (name.isEmpty())
        return false;
    static const QString refused = QStringLiteral("\\/:*?\"<> |") + QChar(0);
    for (QChar c : name)
        if (refused.contains(c))
            return false;
    if (CounterMode == 1 && name.contains(QStringLiteral("FCCOUNTER"), Qt::CaseInsensitive))
        return false;
    return true;
}

bool FileOperations::checkFileNameWithLen(const QString &strFileName, qint16 CounterMode, qint32 LenLimit)
{
    if (!checkFileName(strFileName, CounterMode))
        return false;
    if (LenLimit == 0)
        return true;
    return Codepage::toAnsi(getFileTitle(strFileName)).size() <= LenLimit;
}

qint32 FileOperations::getDiskFreeSP(const QString &Drv, qint32 &lngTotal, qint32 &lngFreeSize)
{
    lngTotal = 0;
    lngFreeSize = 0;
    if (Drv.isEmpty() || !QFileInfo::exists(Drv))
        return 0;
    const QStorageInfo storage(Drv);
    if (!storage.isValid() || !storage.isReady())
        return 0;
    const qint64 cap = std::numeric_limits<qint32>::max();
    lngTotal = qint32(std::min(storage.bytesTotal() / 10000, cap));
    lngFreeSize = qint32(std::min(storage.bytesAvailable() / 10000, cap));
    return 1;
}

QString FileOperations::getFolderSize(const QString &sFolderName, qint32 DoSeparate)
{
    if (!DirExists(sFolderName))
        return QString();
    return FileOperations::groupedNumber(FileOperations::folderSize(sFolderName), DoSeparate);
}

QString FileOperations::getFileSize(const QString &sFileName, qint32 DoSeparate)
{
    if (!FileExists(sFileName))
        return QString();
    return FileOperations::groupedNumber(QFileInfo(sFileName).size(), DoSeparate);
}

QStringList FileOperations::getFileList(const QString &sDir, const QString &sFilter)
{
    if (!DirExists(sDir))
        return kEmptyListing;
    // "*.*" is every name here, dot or no dot, as on the system the filters
    // were written for.
    const bool all = sFilter.isEmpty() || sFilter == u"*" || sFilter == u"*.*";
    QStringList out;
    for (const QString &name : FileOperations::listNames(sDir, QDir::Files))
        if (all || FileOperations::wildMatch(name, sFilter))
            out << name;
    return out.isEmpty() ? kEmptyListing : out;
}

QStringList FileOperations::GetFolderList(const QString &sDir)
{
    return getFolderListEx(sDir);
}

QDateTime FileOperations::getFileStamp(const QString &sFileName)
{
    const QFileInfo fi(sFileName);
    if (sFileName.isEmpty() || !fi.exists())
        return QDateTime();
    return fi.lastModified();
}

QDateTime FileOperations::getDirCreateStamp(const QString &sFileName)
{
    const QFileInfo fi(sFileName);
    if (sFileName.isEmpty() || !fi.isDir())
        return QDateTime();
    const QDateTime born = fi.birthTime();
    return born.isValid() ? born : fi.metadataChangeTime();
}

QString FileOperations::getVolumeLabel(const QString &sDrive)
{
    if (sDrive.isEmpty() || !QFileInfo::exists(sDrive))
        return QString();
    const QStorageInfo storage(sDrive);
    return storage.isValid() ? storage.name() : QString();
}

bool FileOperations::checkPathName(const QString &strPathName)
{
    const QString path = TrimText::spaces(strPathName);
    if (path.isEmpty() || Codepage::toAnsi(path).size() > 250)
        return false;
    if (!path.startsWith(u'/'))
        return false;
    static const QString refused = QStringLiteral("\\:*?\"<>|") + QChar(0);
    for (QChar c : path)
        if (refused.contains(c))
            return false;
    return true;
}

QString FileOperations::getSPFolder(qint32 lID)
{
    switch (lID) {
    case 26:
        return UserFolders::appDataFolder();
    case 0:
    case 16:
        return UserFolders::desktopFolder();
    case 5:
        return UserFolders::documentsFolder();
    default:
        return QString();
    }
}
