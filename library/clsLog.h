#pragma once
// One ring-buffer log file: a 16-byte header and a fixed number of
// fixed-length record slots. The header names the slot written last; after
// the last slot the ring starts again at slot 1, so the file never grows
// beyond 16 + MaxLogCnt × LogRecSize bytes and a record is found by
// arithmetic alone.
//
// Header (little-endian): slot count (int32), record length (int32), slot
// written last (int32; 0 before the first record), then 00 00 0D 0A.
// Record i sits at 16 + (i - 1) × record length: "[yyyy/MM/dd hh:mm:ss:zzz]"
// (local time), a piece of the message padded with blanks, CR LF; all cp932.
//
// The file is opened on the first LogWrite and kept open, because opening
// and closing it for every record cost the serial link more than the rest
// of an exchange. The ring position still lives only in the file: each
// LogWrite takes an exclusive flock for the whole call (so two writers, in
// one process or two, interleave only whole messages), reads the header
// under the lock, writes its records and the header after each record, and
// releases the lock. A file that was deleted or replaced since it was opened
// (the data folder refreshed) is opened again by name before anything is
// written; one moved to another name by hand keeps the records until the
// object's name changes, as checking the name on every record would cost
// as much as opening the file. Any failure (no folder, full disk)
// loses the message without a report: a log has nowhere to report to.
#include <QString>

class QObject;

class clsLog
{
public:
    // Folder: the per-user data folder & "/Log/"; file: the program's name &
    // ".log"; 4095 slots of 256 bytes; threshold 0; logging on.
    clsLog();
    ~clsLog();
    clsLog(const clsLog &) = delete;
    clsLog &operator=(const clsLog &) = delete;

    // Lowest level putLog writes; any value is stored.
    void setLogThreshold(qint32 lValue);
    qint32 LogThreshold() const;

    // Folder of the file. Trailing "/" (and "\") are removed; an empty result
    // and a path naming an existing file are ignored; anything else (a folder
    // that does not exist too) is stored with one "/" added.
    void setLogPath(const QString &strPath);
    // The folder, ending in "/".
    QString LogPath() const;

    // File name. Empty, or holding any of \ / : * ? " < > |: ignored, the
    // previous name stays.
    void setLogFileName(const QString &vNewValue);
    QString LogFileName() const;

    // Number of slots; values below 1 are ignored.
    void setMaxLogCnt(qint32 vNewValue);
    qint32 MaxLogCnt() const;

    // Record length in bytes, CR LF included; values below 28 are ignored
    // (25 bytes of time stamp, at least one byte of text, CR LF).
    void setLogRecSize(qint32 vNewValue);
    qint32 LogRecSize() const;

    // False: nothing is written and the file is not touched.
    void setLogSwitch(bool vNewValue);
    bool LogSwitch() const;

    // Writes "[D]" "[T]" "[N]" "[E]" or "[C]" (level 0..4) & the sender's
    // objectName (empty without a sender) & ":" & Message, when lLogThreshold
    // is at least LogThreshold(). Other levels write nothing.
    void putLog(const QString &Message, qint32 lLogThreshold = 2, const QObject *objObject = nullptr);

    // Writes Message as it stands, without mark or threshold test, as one
    // record or, when longer than a record's text (LogRecSize - 27 bytes), as
    // several consecutive records with one time stamp, cut only between
    // characters. An empty message writes one all-blank record. A header that
    // does not fit this object (another slot count or record length, a last
    // slot outside 0..count, a broken end mark) restarts the file empty.
    void LogWrite(const QString &Message);

private:
    // The open file for the name it was opened by, or -1. False when it
    // could not be opened.
    bool openFile(const QString &path);
    void closeFile();

    int m_fd = -1;
    QString m_openPath;

    QString m_LogPath;
    QString m_LogFileName;
    qint32 m_MaxLogCnt = 4095;
    qint32 m_LogRecSize = 256;
    bool m_LogSwitch = true;
    qint32 m_LogThreshold = 0;
};
