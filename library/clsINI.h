#pragma once
// Access to one INI file (the program INI, the position INI, a language
// file, a setting file): read a value with a default, write a value, list
// and empty a section. Make one object per file or operation, point it at a
// folder and a name, drop it when done; it never holds the file open.
//
// The rule that fills language and settings files by themselves: a read
// whose result equals the caller's default writes that default into the
// file, unless the read is marked read-only. Because an empty value reads
// like a missing key, the stored word "vbBlank" stands for an intended empty
// value.
//
// Parsing, locking and the cp932 encoding are PrivateProfile's; a line break
// in a written value is stored as "vbCrLf" (turning it back is the language
// layer's business). Nothing here throws: failures give the default and are
// reported to ErrorLogObj, when one is set, as "Exception:" & a place tag &
// the reason, at level 3.
#include "platform/PrivateProfile.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class clsLog;

class clsINI
{
public:
    // Folder: the per-user data folder & "/"; file: programName() & ".ini";
    // BufferSize 512; no error log.
    clsINI();

    // Receiver of error reports; not owned, may be nullptr (reports dropped).
    void setErrorLogObj(clsLog *oLog);

    // Folder of the file. Trailing "/" (and "\") are removed; an empty result
    // and a path naming an existing file are ignored silently; anything else
    // (a folder that does not exist too) is stored with one "/" added.
    void setIniPath(const QString &strPath);
    // The folder, ending in "/".
    QString IniPath() const;

    // File name. Empty, or holding any of \ / : * ? " < > |: ignored
    // silently, the previous name stays.
    void setIniFileName(const QString &NewValue);
    QString IniFileName() const;

    // Read buffer in bytes: a value longer than BufferSize - 1 cp932 bytes
    // comes back cut to that length, between characters. Values below 1 are
    // ignored.
    qint32 BufferSize() const;
    void setBufferSize(qint32 NewValue);

    // The value of strKey in strSection (blanks around it removed), or
    // strDefault when the key is missing or empty (or the file cannot be
    // read: reported with tag "　759->"). A value reading "vbBlank" (blanks
    // around it ignored, case as written) gives "". When the result equals
    // strDefault and bReadOnly is false, strDefault is written into the file
    // under strKey (so a missing or empty key gains the default).
    QString getIniData(const QString &strSection, const QString &strKey, const QString &strDefault = QString(),
                       bool bReadOnly = false);

    // Writes vntItem, as text, under strKey in strSection, creating the
    // file (its folder must exist), the section and the key as needed. The
    // text of a flag is "True"/"False", of a number its shortest form with
    // "."; an empty text is written too. An empty (invalid) or null variant
    // writes nothing and returns false. Returns true when the file holds the
    // value afterwards; false when the write failed or was refused (a name
    // or value that would add lines to the file, see PrivateProfile), which
    // is reported with tag "　556->".
    bool putIniData(const QString &strSection, const QString &strKey, const QVariant &vntItem);

    // Linux has no Windows or system folder: always "" (the failure result),
    // nothing reported.
    QString getWindowsPath();
    QString getSystemPath();
    // The temporary folder (follows TMPDIR), ending in "/".
    QString getWinTempPath();

    // Fills strSectionString with the lines of strSection ("key=value", in
    // file order, comments and blank lines left out) and returns their
    // number; returns -1 and leaves the list untouched when the section is
    // missing or empty or the file is missing or unreadable (reported with
    // tag "　763->").
    qint32 enumSectionString(const QString &strSection, QStringList &strSectionString);

    // The file as it is now, parsed once, for reading many keys of it in a
    // row: each read asks no more of the disk than a look-up in memory, and
    // all of them see the same version of the file. Its reads answer as the
    // read-only reads of this object would have at this moment (the same
    // buffer size, the same reports to the same error log), and it writes
    // nothing. Independent of this object afterwards.
    class Snapshot
    {
    public:
        // As getIniData(strSection, strKey, strDefault, true).
        QString getIniData(const QString &strSection, const QString &strKey,
                           const QString &strDefault = QString()) const;
        // The same, and writeBack tells whether the read that is not
        // read-only would change the file as it is in this snapshot: true
        // when the result equals strDefault and the key does not already
        // hold strDefault as written (missing, empty, "vbBlank", cut by the
        // buffer...).
        QString getIniData(const QString &strSection, const QString &strKey, const QString &strDefault,
                           bool &writeBack) const;
        // As enumSectionString.
        qint32 enumSectionString(const QString &strSection, QStringList &strSectionString) const;
        // True when enumSectionString(strSection, ...) would return more
        // than 0 (reporting as it would); cheaper than building the list.
        bool hasSectionString(const QString &strSection) const;

    private:
        friend class clsINI;
        PrivateProfile::Snapshot m_file;
        qint32 m_BufferSize = 512;
        clsLog *m_ErrorLogObj = nullptr;
    };
    Snapshot snapshot() const;

    // Empties every value of strSection (the keys stay, with nothing after
    // "="); returns how many lines had a value (a line without "=" counts).
    // 0 for a missing section.
    qint32 clearSection(const QString &strSection);

private:
    void putErrLog(const QString &text);
    bool write(const QString &section, const QString &key, const QString &text);
    QString filePath() const;

    QString m_IniPath;
    QString m_IniFileName;
    qint32 m_BufferSize = 512;
    clsLog *m_ErrorLogObj = nullptr;
};
