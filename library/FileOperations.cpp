#include "FileOperations.h"

#include "platform/PathUtil.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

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
