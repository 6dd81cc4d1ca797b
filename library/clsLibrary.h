#pragma once
// The program's shared utility object: one instance for the whole process,
// reached through gLib(). Its only state is what Initialize sets up: the
// locale formats, the language file's name, the colour dialog's custom
// colours and the window-message queue. It belongs to the GUI thread.
//
// Members with widgets (window translation, dialogs, window helpers) live on
// clsLibraryGui (library/gui), reached through gLibGui().
//
// Loosely typed values: the conversions take a QVariant and understand these
// kinds of it:
//   invalid QVariant        the empty value (reads as 0)
//   bool                    a flag; true reads as -1, false as 0
//   short, int, qlonglong,  whole numbers (signed char, uchar, ushort, uint,
//   ...                     qulonglong as well)
//   float, double           floating-point numbers
//   QDate, QDateTime, QTime dates; as numbers they count days from
//                           1899-12-30, the time of day as the fraction
//   QString (or QChar)      text: read as a number as described below
//   QByteArray              an array of bytes, never text
// Anything else is "an object": it converts to nothing and gives the
// caller's default.
//
// Text read as a number: blanks (spaces, tabs) around it, an optional sign,
// decimal digits with "." as the decimal point whatever the user's locale,
// an optional exponent (e/E, optional sign, digits); or "&H" followed by up to
// eight hexadecimal digits, read as a 32-bit two's-complement number
// ("&HFFFFFFFF" is -1, "&HFFFF" is 65535); or the words True and False
// (any case), which read as -1 and 0. Thousands separators are not read.
//
// Paths are POSIX paths with "/" between levels. Listings of files and
// folders are sorted by name without regard to case (upper-case forms
// compared code unit by code unit, ties by the exact spelling), because
// positions in them are stored in setting files and sent to the device; an
// empty listing is a list of one empty text, never an empty list.
//
// Nothing here throws; every member returns the default stated in its
// comment. Everything returned is a value the caller owns.
#include "FileOperations.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class clsINI;
class clsLog;
class SystemColorSource;
class WindowHook;

class clsLibrary
{
public:
    clsLibrary();
    ~clsLibrary();
    clsLibrary(const clsLibrary &) = delete;
    clsLibrary &operator=(const clsLibrary &) = delete;

    // =====================================================================
    // Value conversion and formatting
    // =====================================================================

    // False when vVal equals the number 0 (the empty value, 0, false, the
    // texts "0", "0.0", "False", "false" ...), true for any other number or
    // numeric text. defVal when vVal cannot be compared with a number: a
    // text that reads as no number ("abc", ""), an array, an object.
    bool toBoolean(const QVariant &vVal, bool defVal = false) const;
    // vVal as a 32-bit whole number; a fraction goes to the nearest whole
    // number, a half to the even one (2.5 -> 2, 3.5 -> 4). When that fails
    // (no number, outside -2147483648..2147483647, an object) a byte array of
    // at least 4 bytes gives the number stored in its first 4; anything else
    // gives defVal.
    qint32 ToLong(const QVariant &vVal, qint32 defVal = 0) const;
    // As ToLong for -32768..32767; the byte fallback reads 2 bytes.
    qint16 toInteger(const QVariant &vVal, qint16 defVal = 0) const;
    // vVal as a 32-bit float; a value beyond the float range fails. The byte
    // fallback reads 4 bytes; otherwise defVal.
    float toSingle(const QVariant &vVal, float defVal = 0) const;
    // vVal as a 64-bit float; the byte fallback reads 8 bytes; otherwise
    // defVal.
    double toDouble(const QVariant &vVal, double defVal = 0) const;
    // A check-box value: 0 where toBoolean gives false, 1 where it gives
    // true, defVal where it cannot compare.
    qint16 toCheckVal(const QVariant &vVal, qint16 defVal = 0) const;

    // The number stored little-endian in the bytes lStartIndex.. of a byte
    // array (2, 4, 4 and 8 bytes). defVal when vVal is not a QByteArray,
    // lStartIndex is negative or the array is too short.
    qint16 byteToInteger(const QVariant &vVal, qint16 defVal = 0, qint32 lStartIndex = 0) const;
    qint32 byteToLong(const QVariant &vVal, qint32 defVal = 0, qint32 lStartIndex = 0) const;
    float byteToSingle(const QVariant &vVal, float defVal = 0, qint32 lStartIndex = 0) const;
    double byteToDouble(const QVariant &vVal, double defVal = 0, qint32 lStartIndex = 0) const;
    // The value's bytes, least significant first: short -> 2 bytes, int and
    // float -> 4, double -> 8; a text -> its cp932 bytes. Any other kind
    // (qlonglong and flags included) gives an empty array.
    QByteArray toByteArray(const QVariant &vVal) const;
    // Writes strBuf in cp932 into bytebuf from its start and zero-fills the
    // rest. An empty bytebuf is first made exactly as long as the cp932 text.
    // A text that does not fit is cut at the buffer's end; a double-byte
    // character that would be split there is left out. Returns the buffer
    // (also left in bytebuf).
    QByteArray UniToAnsi(const QString &strBuf, QByteArray &bytebuf) const;
    // With both indexes 0: a copy of bValue in reverse order, and lEndIndex
    // is set to the last index (-1 for an empty array). Otherwise (a start
    // above the end swaps the two first; both are kept inside the array) a
    // copy with only the bytes lStartIndex..lEndIndex reversed. With
    // bDoOrgChange the result is also copied back over bValue.
    QByteArray reverseByteArray(QByteArray &bValue, qint32 &lStartIndex, qint32 &lEndIndex,
                                bool bDoOrgChange = false) const;
    // bValue in reverse order (both indexes 0, bValue left as it is).
    QByteArray reverseByteArray(const QByteArray &bValue) const;
    // Network byte order is big-endian; the program runs little-endian, so
    // each of these gives the value with its bytes in the other order.
    qint32 HostToNetLong(qint32 lValue) const;
    qint32 NetToHostLong(qint32 lValue) const;
    qint16 HostToNetInteger(qint16 iValue) const;
    qint16 NetToHostInteger(qint16 iValue) const;
    float HostToNetSingle(float fValue) const;
    float NetToHostSingle(float fValue) const;
    double HostToNetDouble(double dValue) const;
    double NetToHostDouble(double dValue) const;
    // Each byte as two upper-case hex digits, BetweenStr between bytes (not
    // after the last); only the first lSize bytes when 0 < lSize <= size.
    // An empty array gives "".
    QString toHexString(const QByteArray &buf, const QString &BetweenStr = QString(), qint32 lSize = 0) const;
    // Byte k from the hex digits at text positions 2k, 2k+1 (either case); a
    // pair that is not hex leaves its byte 0; a single last digit is ignored.
    // An empty text gives an empty array.
    QByteArray HexStringToByteArray(const QString &sValue) const;
    // The text with each control character (codes 0-31 and 127) replaced by
    // its bracketed name: "[NUL]" ... "[US]", "[DEL]" (code 12 is "[NP]").
    QString toCtrStr(const QString &sCtrlStr) const;
    // The part of sData after the first sTokenCh (exact case). sData itself
    // when it is shorter than 2 characters or holds no sTokenCh; an empty
    // sTokenCh drops the first character.
    QString getDataToken(const QString &sData, const QString &sTokenCh = QString()) const;
    // The part of sData before the first sTokenCh; sData itself in the same
    // two cases as getDataToken; an empty sTokenCh gives "".
    QString getKeyToken(const QString &sData, const QString &sTokenCh = QString()) const;
    // What follows the first strP in strC up to (not including) the next "/",
    // blanks kept; "" when strP does not occur. With UcaseFlag 0 both texts
    // are upper-cased first (so the result is upper-case).
    QString getCommandLine(const QString &strC, const QString &strP, qint16 UcaseFlag = 0) const;
    // 1 for modal, 0 for modeless.
    qint16 toModalVal(bool bModal) const;
    // lData in decimal, zero-filled on the left to lSize characters; with
    // lSize 0 the plain decimal text. A longer number is kept whole unless
    // bWhenSizeOverCut, which keeps its rightmost lSize characters. A
    // negative number keeps its sign in front: (-5, 3) gives "-05".
    QString get0FillStr(qint32 lData, qint32 lSize = 0, bool bWhenSizeOverCut = false) const;
    // Every NUL becomes a blank, then leading and trailing blanks go.
    QString NullTrimPlace(const QString &sValue) const;

    // Formats a value with a format text in the terms of the user's locale:
    // "." prints the locale's decimal point, ":" its time separator, "/" its
    // date separator, and "yyyy/mm/dd" / "yy/mm/dd" become the locale's long
    // and short date order. The format texts understood (a subset of the
    // usual Basic ones): numbers with "0", "#", "." , "," (digit grouping),
    // "%", quoted or "\"-escaped literals, one section; dates with yyyy, yy,
    // y (day of year), m/mm (month, or minute after an hour), d/dd, h/hh,
    // n/nn, s/ss; day and month names and AM/PM are not supported (the
    // number is printed). Numbers round half away from zero. An empty format
    // gives the value's plain text ("True"/"False", shortest number with
    // "."). The week arguments are accepted for the callers' sake: no format
    // understood here needs them. A value that is neither a number, a
    // numeric text nor a date gives its text unchanged ("" for an array or
    // an object).
    QString MltLngFormat(const QVariant &vExpression, const QString &vFormat, qint32 vFirstDatOfWeek = 1,
                         qint32 vFirstWeekOfYear = 1) const;
    // The current local date and time to the second; lMSec receives the
    // milliseconds (0-999) of the same reading.
    QDateTime NowEx(qint32 &lMSec) const;
    // sQuort1 & the current local time formatted with sFmt (as MltLngFormat,
    // but with ".", "/" and ":" as they are) & sQuort2. In the formatted time
    // "bbb" becomes the milliseconds as three digits and any other "b" the
    // milliseconds without leading zeros; sQuort1 and sQuort2 are kept as
    // given.
    QString formatNowEx(const QString &sFmt, const QString &sQuort1 = QString(),
                        const QString &sQuort2 = QString()) const;
    // A fixed-width column text. W = max(SigDigit, DecFractCount). A whole
    // number, or a float when SigDigit <= 0, is formatted "#0", right-aligned
    // in IntCount characters and followed by W+1 blanks; a float with
    // SigDigit > 0 is formatted "#0." with SigDigit zeros, followed by
    // W-SigDigit blanks, and the whole right-aligned in IntCount+W+1. A text
    // longer than its width is kept whole. Any other kind of value gives "".
    QString formatRealNum(const QVariant &realNum, qint32 IntCount, qint32 SigDigit, qint32 DecFractCount = 0) const;
    // The user's locale formats, collected when the object is created:
    // decimal point, time separator, date separator (one character each),
    // date order ("MM/DD/YYYY", "DD/MM/YYYY" or "YYYY/MM/DD"; with two-digit
    // years when bYear4 is false) and the language as two upper-case hex
    // digits ("11" Japanese, "09" English, "00" when not known).
    QString getNDecPointStr() const;
    QString getNTimeSeparateStr() const;
    QString getNDateSeparateStr() const;
    QString getNDatefmtStr(bool bYear4 = false) const;
    QString getNLocaleID() const;

    // =====================================================================
    // Files, folders and paths
    // =====================================================================

    // True when the path names an existing file (a link to one counts);
    // false for a folder, a missing path or "".
    bool FileExists(const QString &FileName) const;
    // True when the path names an existing folder (a link to one counts).
    // False for "", for any other one-character text than "/", for a file
    // and for a missing path.
    bool DirExists(const QString &PathName) const;
    // Creates every missing level of the folder, from the top down; true when
    // the folder exists at the end. A relative path is taken inside the
    // program's own folder. Refused (false, nothing created): a path that
    // checkPathName refuses, one holding "//", one shorter than 4 characters.
    // A level that cannot be created ends with false; levels made until then
    // stay.
    bool makeDir(const QString &strPathOrg) const;
    // The text after the last "/"; the whole text when it holds none.
    QString getFileTitle(const QString &filePath) const;
    // The text after the last "." of the whole path (a dot in a folder name
    // counts: "/a.b/c" gives "b/c"); "" when there is no ".".
    QString getFileExt(const QString &filePath) const;
    // The file title without its last "." and what follows; "" for a title
    // without ".".
    QString getFileTitleEx(const QString &filePath) const;
    // The text before the last "/" ("/" for a path right under the root);
    // the whole text when it holds no "/".
    QString getDirName(const QString &filePath) const;
    // True when the path, trimmed of blanks, is an absolute path the program
    // may save to: not empty, at most 250 bytes in cp932, beginning with "/",
    // and without "\", ":", "*", "?", """, "<", ">", "|" or NUL (the names
    // stay valid where the setting files travel to Windows).
    bool checkPathName(const QString &strPathName) const;
    // The special folder for a Windows folder number, without a closing "/",
    // not created: 26 the application-data folder ($XDG_DATA_HOME), 0 and 16
    // the desktop, 5 the documents folder; "" for any other number.
    QString getSPFolder(qint32 lID) const;
    // The files of sDir whose names end, without regard to case, with one of
    // the tab-separated extensions of sExts ("*" removed: "*.csv" means
    // ".csv", "csv" also matches "abccsv"). Empty extensions match nothing.
    // {""} when nothing matches or the folder does not exist.
    QStringList getFileListEx(const QString &sDir, const QString &sExts) const;
    // The subfolders of sDir (links to folders included), dot names left
    // out. {""} when the folder does not exist or none qualifies.
    QStringList getFolderListEx(const QString &sDir) const;
    // Appends to sFileCol the full path of every file of sDirName (dot names
    // included), then walks each subfolder the same way, depth first. A
    // folder reached a second time (through a link) is not walked again, so
    // links that loop end. A folder that cannot be read adds nothing.
    void GetFileCollection(const QString &sDirName, QStringList &sFileCol) const;
    // True for the root ("/", or "") — a folder with no level above it.
    bool checkTopFolder(const QString &sFolder) const;
    // sUpperPath & "/" & sAppPath; no "/" is added when sUpperPath is empty
    // or already ends with one.
    QString addPath(const QString &sUpperPath, const QString &sAppPath) const;
    // False when the name, trimmed of blanks, is empty or holds any of
    // "\", "/", ":", "*", "?", """, "<", ">", "|", a blank or NUL; with
    // CounterMode 1 also when it holds "FCCOUNTER" in any case.
    bool checkFileName(const QString &strFileName, qint16 CounterMode = 0) const;
    // checkFileName, and with LenLimit not 0 the file title must take at most
    // LenLimit bytes in cp932.
    bool checkFileNameWithLen(const QString &strFileName, qint16 CounterMode = 0, qint32 LenLimit = 0) const;
    // The total size of the file system holding Drv (any path on it) and the
    // space free to the user, in units of 10,000 bytes (capped at the 32-bit
    // maximum). Returns 1 on success; 0 and both sizes 0 when the path does
    // not exist.
    qint32 getDiskFreeSP(const QString &Drv, qint32 &lngTotal, qint32 &lngFreeSize) const;
    // The total size in bytes of the files below the folder (links are not
    // followed), as decimal text; DoSeparate 0 gives no grouping, -2 the
    // user's locale grouping, any other value "," every three digits. ""
    // when the folder does not exist.
    QString getFolderSize(const QString &sFolderName, qint32 DoSeparate = 0) const;
    // The file's size in bytes, grouped as getFolderSize; "" when it is no
    // file.
    QString getFileSize(const QString &sFileName, qint32 DoSeparate = 0) const;
    // The names of the plain files of sDir (links to files included) that
    // match sFilter (wildcards "*" and "?", without regard to case; "*.*",
    // "*" and "" match every name), dot names left out. {""} when the folder
    // does not exist or nothing matches.
    QStringList getFileList(const QString &sDir, const QString &sFilter = QString()) const;
    // The subfolders of sDir, as getFolderListEx.
    QStringList GetFolderList(const QString &sDir) const;

    // File operations. sSrcFileName and sDstFileName may each hold several
    // names separated by NUL characters (a closing double NUL is allowed);
    // source k goes to destination k, and the counts must agree. These act
    // on files (and links) only: a folder as source or destination is a
    // failure. An existing destination file is replaced (by rename, so a
    // failed copy leaves it intact); a missing destination folder is not
    // created. The operations run in order and stop at the first failure;
    // what was done before stays. hwnd and lFlags are accepted for the
    // callers' sake: no dialog is shown. Returns 0 on success, else a
    // non-zero errno-style code of the first failure.
    qint32 win32CopyFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName,
                         qint32 lFlags = 0) const;
    qint32 win32MoveFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName,
                         qint32 lFlags = 0) const;
    // sDstFileName is ignored.
    qint32 win32DeleteFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName = QString(),
                           qint32 lFlags = 0) const;
    // Moves the files to the user's trash (XDG trash under $XDG_DATA_HOME).
    qint32 win32TrashFile(QObject *hwnd, const QString &sSrcFileName, const QString &sDstFileName = QString(),
                          qint32 lFlags = 0) const;
    // Copies the named files (plain names) from sSrcDir to sDstDir. A
    // non-empty sFilter first replaces sFileNames by getFileList(sSrcDir,
    // sFilter). Names that are no file in sSrcDir are skipped. Returns the
    // number of files copied (the copying stops at the first failure, so a
    // failure shows as fewer than listed); -1 when either folder does not
    // exist; 0 for an empty listing.
    qint32 win32CopyFiles(QObject *hwnd, const QString &sSrcDir, const QString &sDstDir, QStringList &sFileNames,
                          qint32 lFlags = 0, const QString &sFilter = QString()) const;
    // Every match of the regular expression in myString, without regard to
    // case, one line each: the match's zero-based position (UTF-16 units), a
    // tab, the matched text, CR LF. "" when nothing matches or the pattern
    // is not valid.
    QString matchingPattern(const QString &myPattern, const QString &myString) const;
    // The last-modified date and time of a file or folder; an invalid
    // QDateTime when it does not exist.
    QDateTime getFileStamp(const QString &sFileName) const;
    // The creation time of a folder where the file system keeps one, else
    // the time its entry last changed; an invalid QDateTime when it is no
    // folder.
    QDateTime getDirCreateStamp(const QString &sFileName) const;
    // The label of the file system holding the path; "" when it has none or
    // the path does not exist.
    QString getVolumeLabel(const QString &sDrive) const;

    // =====================================================================
    // Language file and text translation
    // =====================================================================
    //
    // The language file is an INI file (cp932) in the Lang folder of the
    // per-user data folder. Its name is looked up there without regard to
    // case (a shipped "JP.TXT" is the file "JP.txt" names), and must be a
    // plain file name: a name with a folder part, or with a character an INI
    // file name cannot hold, is replaced by DefaultLangFile, so the language
    // file always lies inside the Lang folder. Every lookup reads the file
    // anew (an edit shows at the next lookup) and writes a missing key back
    // with its English or designed text, so a new language is made by
    // running the program once and translating the values.

    // The name Initialize gives the language file.
    static inline const QString DefaultLangFile = QStringLiteral("JP.TXT");
    // Name of the current language file, without folder ("JP.TXT" after
    // Initialize; the main window sets it from SYSTEM/LangFileName).
    QString m_sLangFile;
    void setLanguageFileName(const QString &sValue);
    QString LanguageFileName() const;
    // m_sLangFile.
    QString getDefLangFile() const;

    // The translation of a text set by the code: section "Language", key
    // "Key" & strVal with every blank (U+0020) as "_", strVal itself as the
    // default, written back when missing or empty; every "vbCrLf" in the
    // value comes back as CR LF. Errors of the read go to the program log
    // (gLog). "" for "" (nothing is read, created or written). The Lang
    // folder is created when missing; when the file cannot be read the
    // result is strVal.
    QString tranStr(const QString &strVal);
    // The same look-up, read only: the stored translation of strVal, or ""
    // when the language file holds none (nothing is written back). For
    // texts that do not come from the program, where a written-back key
    // would only fill the user's file.
    QString storedTranStr(const QString &strVal) const;

    // Points oIni at the current language file (see above) after creating
    // the Lang folder when missing, and returns the file's full path. The
    // window translation and the screens' translate members read through it.
    QString openLangFile(clsINI &oIni) const;

    // =====================================================================
    // Program settings and library start-up
    // =====================================================================
    //
    // The program INI is programName() & ".ini" in the per-user data folder,
    // the position INI programName() & "Pos.ini" there. Each call opens a
    // fresh clsINI; a failure gives the default (reads) or leaves the file as
    // it was (writes).

    // One key of the program INI as the program's parts use it.
    struct ProgramIniKey {
        QString section;
        QString key;
        QString defaultValue;  // the caller's default
        bool hasDefault;       // false: the caller passes what it has
    };
    // Every key of the program INI, in the order of its sections.
    static const QList<ProgramIniKey> &programIniKeys();

    // Sets the object up, as when it is created: the 16 custom colours of the
    // colour dialog white (16777215), the user's locale formats collected,
    // m_sLangFile = DefaultLangFile, an empty message queue.
    void Initialize();

    // The value of sKey in sSection of the program INI or, when sFileName is
    // not empty, of that file (a relative name is taken from the current
    // folder). A missing or empty key gives sDefData, which is written into
    // the file only when bReadOnly is false. A file name an INI file cannot
    // have (":", "*"...) also gives sDefData, and nothing is read or written.
    // SYSTEM/COMMAND, DATA/LastSettingData and DATA/LastExportData of the
    // program INI, which only this program reads, keep every character:
    // they are stored in LosslessText's form (plain text where cp932 holds
    // it, so values stored before read as they did).
    QString loadINIParam(const QString &sSection, const QString &sKey, const QString &sDefData,
                         const QString &sFileName = QString(), bool bReadOnly = true);
    // Writes sKey = sData into sSection of the program INI (the file is
    // created when missing; its folder must exist). False when the write
    // failed or was refused; the file is then unchanged.
    bool saveINIParam(const QString &sSection, const QString &sKey, const QString &sData);
    // The per-user data folder (bAppData true: the application-data folder &
    // "/" & programName()), & "/" & IniFolderName when that is not empty;
    // created with all missing levels. No closing "/". The path is returned
    // even when it could not be created.
    QString getIniFilePath(const QString &IniFolderName = QString(), bool bAppData = false) const;
    // programName() & ".ini", whatever sKey holds.
    QString getIniFileName(const QString &sKey = QString()) const;

    // 44: the highest index of the colour-name table (ColorNames).
    qint32 getColorTableUbound() const;
    // Copies the name and the comment of entry No of the colour-name table
    // into the two texts. Always returns false; an index outside 0..44
    // leaves both texts as they were.
    bool getColorTable(qint32 No, QString &sVBColor, QString &sColorComment) const;

    // The 16 custom colours of the colour dialog (colour values), kept for
    // the rest of the run; white after Initialize.
    QList<quint32> CustomColors() const;
    // Takes the first 16 values of colors; entries beyond its end stay.
    void setCustomColors(const QList<quint32> &colors);

    // =====================================================================
    // Window messages, process and system helpers
    // =====================================================================

    // exColor / exIco unchanged.
    qint32 ColorVal(qint32 exColor) const;
    qint32 MouseIcoVal(qint32 exIco) const;
    // Milliseconds since the system started, including time suspended, as a
    // 32-bit count that wraps after 49.7 days: take differences in quint32
    // arithmetic (later - earlier), never as signed numbers.
    quint32 win32GetTickCount() const;
    // Waits lMSec milliseconds. On a thread with a running Qt event
    // dispatcher the message loop keeps running meanwhile (input, timers,
    // repaints), so a window stays responsive; elsewhere the thread sleeps.
    // 0 or less returns at once.
    void win32Sleep(qint32 lMSec) const;
    // False: the program never runs inside a development environment.
    bool IsIDE() const;
    // Milliseconds since the previous call; 0 on the first call.
    quint32 getStopWatch();

    // Receivers of the library's own "[LibraryError]" and "[LibraryTrace]"
    // messages; not owned, may be null (messages dropped). The caller keeps
    // them alive until it sets others.
    void setLogs(clsLog *objErrLog, clsLog *objTrcLog);

    // Window message hook: the one hooked object's private messages (events
    // of a type from QEvent::User up, see WindowMessageEvent) are taken away
    // from it and queued here, to be fetched in arrival order by pullWMsg.
    // One object at a time: hooking a second one while one is hooked keeps
    // the first (but creates the queue when there is none).
    void hookWindow(QObject *hwnd);
    // Releases hwnd when it is the hooked object, and drops the queue in any
    // case; until the next hookWindow nothing is queued.
    void unhookWindow(QObject *hwnd);
    // Queues a message with serial = entries queued + messages taken + 1,
    // and sends the trace line "[WindowMessageRecieve]No:" & serial &
    // "uMsg:" & lUMsg & "wParam:" & wParam & "lParam:" & lParam. Nothing
    // happens while there is no queue.
    void pushWMsg(qint32 lUMsg, qint32 wParam, qint32 lParam);
    // Takes the oldest queued message: returns its serial and fills the
    // three arguments; 0, arguments untouched, when the queue is empty or
    // there is none.
    qint32 pullWMsg(qint32 &lUMsg, qint32 &wParam, qint32 &lParam);

    // Opens the file with the desktop's default program (xdg-open, started
    // without a shell, the file passed as one absolute path). Returns the
    // process id of the opener, 0 when none could be started or FileName is
    // empty. hwnd is accepted for the callers' sake.
    qint64 shellEx(QObject *hwnd, const QString &FileName) const;
    // Waits for the process lHandle to end: 0 when it has ended (or ends
    // within lTimeOut ms), 258 when it still runs after lTimeOut ms, -1 for
    // an id that names no process (0 or less included). The wait is
    // bounded and blocks the thread: a negative lTimeOut (the endless wait
    // of other systems) is taken as 0.
    qint32 win32WaitForSingleObject(qint64 lHandle, qint32 lTimeOut) const;

    // =====================================================================
    // Colour names and values (see ColorNames for the names and the form of
    // a colour value)
    // =====================================================================

    // The colour of a text, trimmed of blanks:
    //  - beginning with "vb" (case matters): toCOLOEREF(selectVbColor(text,
    //    lColor)), so a system colour gives its current value and an unknown
    //    name lColor;
    //  - a number (decimal, or hexadecimal after "&H"/"&h"; not the words
    //    True/False): its 32-bit value ("&H80000005" stays a system colour),
    //    lColor when it lies outside 32 bits;
    //  - other texts beginning with "&h": lColor;
    //  - beginning with "RGB": parts 2, 3, 4 between "." are red, green and
    //    blue (each a 16-bit number, 0 when unreadable), red + 256 × green +
    //    65536 × blue; lColor when a part is missing or the sum lies outside
    //    the signed 32-bit range;
    //  - anything else: 0.
    quint32 StrToColor(const QString &sColor, quint32 lColor = 0) const;
    // The value of a colour name, or sDefColor for a text that is none.
    quint32 selectVbColor(const QString &sVBColor, quint32 sDefColor = 0) const;
    // A system colour (80000000 + 0..24) as its current plain value (from
    // the source set by setSystemColorSource, else the fixed defaults); a
    // plain value (high byte 0) unchanged; 0 for anything else.
    quint32 toCOLOEREF(quint32 clr) const;
    // The first plain colour name with this value ("vbLightRed" for RGB 255,
    // 128, 128), else "&h" & the value in upper-case hexadecimal without
    // leading zeros, read as unsigned ("&h80000005"). sDefColor is not used.
    QString ColorToStr(quint32 lColor, const QString &sDefColor = QString()) const;
    // Where system colours are read; not owned, null for the fixed defaults.
    // The GUI library sets the application palette here.
    void setSystemColorSource(const SystemColorSource *source);

private:
    // Language files and folders whose write failed: logged once, not on
    // every text looked up.
    mutable QSet<QString> m_langWriteFailed;
    // --- Value conversion: the user's locale formats ---------------------
    static qint32 makeLangID(qint32 primary, qint32 sub);
    void initDateFormat();
    void initNumTimeSeparator();
    void initLocaleID();

    QString m_sDateSeparate;   // the date separator, e.g. "/"
    QString m_sLongDateFmt;    // "MM/DD/YYYY", "DD/MM/YYYY" or "YYYY/MM/DD"
    QString m_sShortDateFmt;   // the same order with two-digit years
    QString m_sDecPoint;       // character code of the decimal point, "46"
    QString m_sTimeSeparate;   // character code of the time separator, "58"
    QString m_sLocaleID;       // language as two hex digits, "11"

    // --- Files: the shared worker of the file operations -----------------
    using FileOp = FileOperations::Kind;
    qint32 fileOperation(FileOp function, const QString &from, const QString &to) const;

    // --- Library error and trace messages --------------------------------
    // "[LibraryError]" & msg / "[LibraryTrace]" & msg to the log objects
    // handed in by setLogs; dropped while there is none.
    void putLibraryErrLog(const QString &msg) const;
    void putLibraryTrcLog(const QString &msg) const;
    clsLog *m_objErrLog = nullptr;
    clsLog *m_objTrcLog = nullptr;

    // --- Language file -----------------------------------------------------
    QString langFileName() const;

    // --- Program settings ----------------------------------------------------
    QList<quint32> m_CustomColors;

    // --- Window messages, stopwatch --------------------------------------------
    struct WindowMessage {
        qint32 serial, uMsg, wParam, lParam;
    };
    std::optional<QList<WindowMessage>> m_MsgQueue;  // none after unhookWindow
    qint32 m_MsgTaken = 0;
    std::unique_ptr<WindowHook> m_Hook;
    bool m_StopWatchSet = false;
    quint32 m_StopWatchMark = 0;

    // --- Colours -------------------------------------------------------------
    const SystemColorSource *m_SystemColors = nullptr;
};

// The one clsLibrary of the process, created on first use.
clsLibrary &gLib();
