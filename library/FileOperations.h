#pragma once
// Copying, moving, deleting and trashing files, and the listings, walks and
// sizes of folders, as the program's file members need them. Results are
// errno numbers (0 for success), as the shell's file operation returned its
// own codes; nothing throws.
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QStringView>

class FileOperations
{
public:
    enum class Kind { Move = 1, Copy = 2, Delete = 3, Trash = 4 };

    // Copies a file (not a folder) to dst: written beside dst and renamed
    // over it, so a copy that fails half-way leaves the old file as it was.
    // ENOENT for a missing source, EISDIR for a folder on either side,
    // EINVAL for a source that is no file or is dst itself.
    static qint32 copyFile(const QString &src, const QString &dst);
    // Renames src to dst, or copies and removes it across file systems. A
    // link moves as the link. ENOENT/EISDIR as copyFile.
    static qint32 moveFile(const QString &src, const QString &dst);
    // Removes the file (a link, not what it points to), or moves it to the
    // user's trash. ENOENT for nothing there, EISDIR for a folder.
    static qint32 deleteFile(const QString &src, bool toTrash);
    // One operation over NUL-separated lists of sources and (copy, move)
    // targets, pair by pair; stops at the first failure and returns its
    // number. ENOENT for no source, EINVAL when the lists differ in length.
    static qint32 apply(Kind function, const QString &from, const QString &to);
    // Copies each plain name of `names` that is a file of srcDir into
    // dstDir, in list order; stops at the first failure. Returns how many
    // were copied.
    static qint32 copyFiles(const QString &srcDir, const QString &dstDir, const QStringList &names);

    // Upper case by single characters, as the Windows file systems compare
    // names; listings are sorted by it.
    static QString upperName(const QString &s);
    static void sortNoCase(QStringList &names);
    // "*" and "?" wildcards, letters matched without regard to case.
    static bool wildMatch(QStringView name, QStringView pattern);
    // Names of the entries of dir of one kind, dot names left out, sorted.
    static QStringList listNames(const QString &dir, QDir::Filters kind);
    // Appends the paths of every file below dir: each folder's files
    // (sorted) before its subfolders (sorted); a folder reached twice
    // through links is walked once.
    static void collectFiles(const QString &dir, QStringList &out);
    // Bytes in the files below dir, links not followed.
    static qint64 folderSize(const QString &dir);
    // n as text: doSeparate 0 plain, -2 in the user's locale, otherwise
    // with "," every three digits.
    static QString groupedNumber(qint64 n, qint32 doSeparate);

    // The file and folder queries behind clsLibrary's members of the same names (see there).
    static bool FileExists(const QString &FileName);
    static bool DirExists(const QString &PathName);
    static QString getFileTitle(const QString &filePath);
    static QString getFileExt(const QString &filePath);
    static QString getFileTitleEx(const QString &filePath);
    static QString getDirName(const QString &filePath);
    static QStringList getFileListEx(const QString &sDir, const QString &sExts);
    static QStringList getFolderListEx(const QString &sDir);
    static void GetFileCollection(const QString &sDirName, QStringList &sFileCol);
    static bool checkTopFolder(const QString &sFolder);
    static QString addPath(const QString &sUpperPath, const QString &sAppPath);
    static bool checkFileName(const QString &strFileName, qint16 CounterMode);
    static bool checkFileNameWithLen(const QString &strFileName, qint16 CounterMode, qint32 LenLimit);
    static qint32 getDiskFreeSP(const QString &Drv, qint32 &lngTotal, qint32 &lngFreeSize);
    static QString getFolderSize(const QString &sFolderName, qint32 DoSeparate);
    static QString getFileSize(const QString &sFileName, qint32 DoSeparate);
    static QStringList getFileList(const QString &sDir, const QString &sFilter);
    static QStringList GetFolderList(const QString &sDir);
    static QDateTime getFileStamp(const QString &sFileName);
    static QDateTime getDirCreateStamp(const QString &sFileName);
    static QString getVolumeLabel(const QString &sDrive);

    // As the clsLibrary members.
    static bool checkPathName(const QString &strPathName);
    static QString getSPFolder(qint32 lID);
};
