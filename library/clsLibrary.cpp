#include "clsLibrary.h"

#include "ColorNames.h"
#include "FileOperations.h"
#include "NumberText.h"
#include "ProcessControl.h"
#include "SystemColorSource.h"
#include "ValueFormat.h"
#include "WindowHook.h"
#include "clsINI.h"
#include "clsLog.h"
#include "mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/LosslessText.h"
#include "platform/PathUtil.h"
#include "platform/TrimText.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

clsLibrary &gLib()
{
    static clsLibrary lib;
    return lib;
}

clsLibrary::clsLibrary() { Initialize(); }

clsLibrary::~clsLibrary() = default;

// =========================================================================
// Value conversion and formatting
// =========================================================================

bool clsLibrary::toBoolean(const QVariant &vVal, bool defVal) const
{
    double d = 0;
    if (!NumberText::fromVariant(vVal, d))
        return defVal;
    return d != 0;
}

qint32 clsLibrary::ToLong(const QVariant &vVal, qint32 defVal) const
{
    double d = 0, r = 0;
    if (NumberText::fromVariant(vVal, d) && NumberText::wholeInRange(d, -2147483648.0, 2147483647.0, r))
        return qint32(r);
    return byteToLong(vVal, defVal, 0);
}

qint16 clsLibrary::toInteger(const QVariant &vVal, qint16 defVal) const
{
    double d = 0, r = 0;
    if (NumberText::fromVariant(vVal, d) && NumberText::wholeInRange(d, -32768.0, 32767.0, r))
        return qint16(r);
    return byteToInteger(vVal, defVal, 0);
}

float clsLibrary::toSingle(const QVariant &vVal, float defVal) const
{
    double d = 0;
    if (NumberText::fromVariant(vVal, d) && !std::isnan(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()))
        return float(d);
    return byteToSingle(vVal, defVal, 0);
}

double clsLibrary::toDouble(const QVariant &vVal, double defVal) const
{
    double d = 0;
    if (NumberText::fromVariant(vVal, d) && !std::isnan(d))
        return d;
    return byteToDouble(vVal, defVal, 0);
}

qint16 clsLibrary::toCheckVal(const QVariant &vVal, qint16 defVal) const
{
    double d = 0;
    if (!NumberText::fromVariant(vVal, d))
        return defVal;
    return d != 0 ? 1 : 0;
}

qint16 clsLibrary::byteToInteger(const QVariant &vVal, qint16 defVal, qint32 lStartIndex) const
{
    qint16 v = 0;
    return NumberText::bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

qint32 clsLibrary::byteToLong(const QVariant &vVal, qint32 defVal, qint32 lStartIndex) const
{
    qint32 v = 0;
    return NumberText::bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

float clsLibrary::byteToSingle(const QVariant &vVal, float defVal, qint32 lStartIndex) const
{
    float v = 0;
    return NumberText::bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

double clsLibrary::byteToDouble(const QVariant &vVal, double defVal, qint32 lStartIndex) const
{
    double v = 0;
    return NumberText::bytesAt(vVal, lStartIndex, v) ? v : defVal;
}

QByteArray clsLibrary::toByteArray(const QVariant &vVal) const { return NumberText::toByteArray(vVal); }

QByteArray clsLibrary::UniToAnsi(const QString &strBuf, QByteArray &bytebuf) const
{
    return NumberText::UniToAnsi(strBuf, bytebuf);
}

QByteArray clsLibrary::reverseByteArray(QByteArray &bValue, qint32 &lStartIndex, qint32 &lEndIndex,
                                        bool bDoOrgChange) const
{
    return NumberText::reverseByteArray(bValue, lStartIndex, lEndIndex, bDoOrgChange);
}

QByteArray clsLibrary::reverseByteArray(const QByteArray &bValue) const
{
    QByteArray copy = bValue;
    qint32 start = 0, end = 0;
    return reverseByteArray(copy, start, end, false);
}

qint32 clsLibrary::HostToNetLong(qint32 lValue) const { return qToBigEndian(lValue); }

qint32 clsLibrary::NetToHostLong(qint32 lValue) const { return qFromBigEndian(lValue); }

qint16 clsLibrary::HostToNetInteger(qint16 iValue) const { return qToBigEndian(iValue); }

qint16 clsLibrary::NetToHostInteger(qint16 iValue) const { return qFromBigEndian(iValue); }

float clsLibrary::HostToNetSingle(float fValue) const { return qToBigEndian(fValue); }

float clsLibrary::NetToHostSingle(float fValue) const { return qFromBigEndian(fValue); }

double clsLibrary::HostToNetDouble(double dValue) const { return qToBigEndian(dValue); }

double clsLibrary::NetToHostDouble(double dValue) const { return qFromBigEndian(dValue); }

QString clsLibrary::toHexString(const QByteArray &buf, const QString &BetweenStr, qint32 lSize) const
{
    return NumberText::toHexString(buf, BetweenStr, lSize);
}

QByteArray clsLibrary::HexStringToByteArray(const QString &sValue) const
{
    return NumberText::HexStringToByteArray(sValue);
}

QString clsLibrary::toCtrStr(const QString &sCtrlStr) const { return ValueFormat::toCtrStr(sCtrlStr); }

QString clsLibrary::getDataToken(const QString &sData, const QString &sTokenCh) const
{
    return ValueFormat::getDataToken(sData, sTokenCh);
}

QString clsLibrary::getKeyToken(const QString &sData, const QString &sTokenCh) const
{
    return ValueFormat::getKeyToken(sData, sTokenCh);
}

QString clsLibrary::getCommandLine(const QString &strC, const QString &strP, qint16 UcaseFlag) const
{
    return ValueFormat::getCommandLine(strC, strP, UcaseFlag);
}

qint16 clsLibrary::toModalVal(bool bModal) const { return bModal ? 1 : 0; }

QString clsLibrary::get0FillStr(qint32 lData, qint32 lSize, bool bWhenSizeOverCut) const
{
    return NumberText::get0FillStr(lData, lSize, bWhenSizeOverCut);
}

QString clsLibrary::NullTrimPlace(const QString &sValue) const
{
    QString s = sValue;
    s.replace(QChar(0), u' ');
    return TrimText::spaces(s);
}

QString clsLibrary::MltLngFormat(const QVariant &vExpression, const QString &vFormat, qint32 /*vFirstDatOfWeek*/,
                                 qint32 /*vFirstWeekOfYear*/) const
{
    QString fmt = vFormat;
    fmt.replace(QStringLiteral("yyyy/mm/dd"), m_sLongDateFmt, Qt::CaseInsensitive);
    fmt.replace(QStringLiteral("yy/mm/dd"), m_sShortDateFmt, Qt::CaseInsensitive);
    const QString dec = getNDecPointStr(), date = getNDateSeparateStr(), time = getNTimeSeparateStr();
    const ValueFormat::Separators seps{dec.isEmpty() ? u'.' : dec.at(0), date.isEmpty() ? u'/' : date.at(0),
                          time.isEmpty() ? u':' : time.at(0)};
    return ValueFormat::format(vExpression, fmt, seps);
}

QDateTime clsLibrary::NowEx(qint32 &lMSec) const { return ValueFormat::NowEx(lMSec); }

QString clsLibrary::formatNowEx(const QString &sFmt, const QString &sQuort1, const QString &sQuort2) const
{
    return ValueFormat::formatNowEx(sFmt, sQuort1, sQuort2);
}

QString clsLibrary::formatRealNum(const QVariant &realNum, qint32 IntCount, qint32 SigDigit,
                                  qint32 DecFractCount) const
{
    return ValueFormat::formatRealNum(realNum, IntCount, SigDigit, DecFractCount);
}

QString clsLibrary::getNDecPointStr() const { return QString(QChar(char16_t(m_sDecPoint.toInt()))); }

QString clsLibrary::getNTimeSeparateStr() const { return QString(QChar(char16_t(m_sTimeSeparate.toInt()))); }

QString clsLibrary::getNDateSeparateStr() const { return m_sDateSeparate; }

QString clsLibrary::getNDatefmtStr(bool bYear4) const { return bYear4 ? m_sLongDateFmt : m_sShortDateFmt; }

QString clsLibrary::getNLocaleID() const { return m_sLocaleID; }

qint32 clsLibrary::makeLangID(qint32 primary, qint32 sub) { return sub * 1024 + primary; }

void clsLibrary::initDateFormat() { ValueFormat::userDateFormats(m_sDateSeparate, m_sLongDateFmt, m_sShortDateFmt); }

void clsLibrary::initNumTimeSeparator() { ValueFormat::userSeparators(m_sDecPoint, m_sTimeSeparate); }

void clsLibrary::initLocaleID()
{
    const QString id =
        QString::number(makeLangID(ValueFormat::userPrimaryLanguage(), 1), 16).toUpper().rightJustified(4, u'0');
    m_sLocaleID = id.mid(2, 2);
}

// =========================================================================
// Files, folders and paths
// =========================================================================

namespace {

const QStringList kEmptyListing{QString()};

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

bool clsLibrary::FileExists(const QString &FileName) const { return FileOperations::FileExists(FileName); }

bool clsLibrary::DirExists(const QString &PathName) const { return FileOperations::DirExists(PathName); }

bool clsLibrary::makeDir(const QString &strPathOrg) const
{
    static const QString badPath = QStringLiteral("パス名が正しくありません。");
    QString path = TrimText::spaces(strPathOrg);
    if (!path.startsWith(u'/'))
        path = addPath(programFolder(), path);
    // Network file systems are not refused here: home folders are often on
    // one, and the data folder must be made there.
    if (!checkPathName(path) || path.contains(QStringLiteral("//")) || path.size() < 4) {
        putLibraryErrLog(badPath);
        return false;
    }
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype levels = path.count(u'/');
    for (qsizetype pass = 0; pass <= levels; ++pass) {
        if (DirExists(path))
            return true;
        QString level = path;
        for (;;) {
            const qsizetype cut = level.lastIndexOf(u'/');
            if (cut < 0) {
                putLibraryErrLog(badPath);
                return false;
            }
            const QString parent = cut == 0 ? QStringLiteral("/") : level.left(cut);
            if (DirExists(parent))
                break;
            level = parent;
        }
        if (!QDir().mkdir(level)) {
            putLibraryErrLog(level + QStringLiteral(": cannot create the folder"));
            return false;
        }
    }
    return DirExists(path);
}

QString clsLibrary::getFileTitle(const QString &filePath) const { return FileOperations::getFileTitle(filePath); }

QString clsLibrary::getFileExt(const QString &filePath) const { return FileOperations::getFileExt(filePath); }

QString clsLibrary::getFileTitleEx(const QString &filePath) const { return FileOperations::getFileTitleEx(filePath); }

QString clsLibrary::getDirName(const QString &filePath) const { return FileOperations::getDirName(filePath); }

bool clsLibrary::checkPathName(const QString &strPathName) const { return FileOperations::checkPathName(strPathName); }

QString clsLibrary::getSPFolder(qint32 lID) const { return FileOperations::getSPFolder(lID); }

QStringList clsLibrary::getFileListEx(const QString &sDir, const QString &sExts) const
{
    return FileOperations::getFileListEx(sDir, sExts);
}

QStringList clsLibrary::getFolderListEx(const QString &sDir) const { return FileOperations::getFolderListEx(sDir); }

void clsLibrary::GetFileCollection(const QString &sDirName, QStringList &sFileCol) const
{
    FileOperations::GetFileCollection(sDirName, sFileCol);
}

bool clsLibrary::checkTopFolder(const QString &sFolder) const { return FileOperations::checkTopFolder(sFolder); }

QString clsLibrary::addPath(const QString &sUpperPath, const QString &sAppPath) const
{
    return FileOperations::addPath(sUpperPath, sAppPath);
}

bool clsLibrary::checkFileName(const QString &strFileName, qint16 CounterMode) const
{
    return FileOperations::checkFileName(strFileName, CounterMode);
}

bool clsLibrary::checkFileNameWithLen(const QString &strFileName, qint16 CounterMode, qint32 LenLimit) const
{
    return FileOperations::checkFileNameWithLen(strFileName, CounterMode, LenLimit);
}

qint32 clsLibrary::getDiskFreeSP(const QString &Drv, qint32 &lngTotal, qint32 &lngFreeSize) const
{
    return FileOperations::getDiskFreeSP(Drv, lngTotal, lngFreeSize);
}

QString clsLibrary::getFolderSize(const QString &sFolderName, qint32 DoSeparate) const
{
    return FileOperations::getFolderSize(sFolderName, DoSeparate);
}

QString clsLibrary::getFileSize(const QString &sFileName, qint32 DoSeparate) const
{
    return FileOperations::getFileSize(sFileName, DoSeparate);
}

QStringList clsLibrary::getFileList(const QString &sDir, const QString &sFilter) const
{
    return FileOperations::getFileList(sDir, sFilter);
}

QStringList clsLibrary::GetFolderList(const QString &sDir) const { return FileOperations::GetFolderList(sDir); }

qint32 clsLibrary::fileOperation(FileOp function, const QString &from, const QString &to) const
{
    return FileOperations::apply(function, from, to);
}

qint32 clsLibrary::win32CopyFile(QObject * /*hwnd*/, const QString &sSrcFileName, const QString &sDstFileName,
                                 qint32 /*lFlags*/) const
{
    return fileOperation(FileOp::Copy, sSrcFileName, sDstFileName);
}

qint32 clsLibrary::win32MoveFile(QObject * /*hwnd*/, const QString &sSrcFileName, const QString &sDstFileName,
                                 qint32 /*lFlags*/) const
{
    return fileOperation(FileOp::Move, sSrcFileName, sDstFileName);
}

qint32 clsLibrary::win32DeleteFile(QObject * /*hwnd*/, const QString &sSrcFileName, const QString &/*sDstFileName*/,
                                   qint32 /*lFlags*/) const
{
    return fileOperation(FileOp::Delete, sSrcFileName, QString());
}

qint32 clsLibrary::win32TrashFile(QObject * /*hwnd*/, const QString &sSrcFileName, const QString &/*sDstFileName*/,
                                  qint32 /*lFlags*/) const
{
    return fileOperation(FileOp::Trash, sSrcFileName, QString());
}

qint32 clsLibrary::win32CopyFiles(QObject * /*hwnd*/, const QString &sSrcDir, const QString &sDstDir,
                                  QStringList &sFileNames, qint32 /*lFlags*/, const QString &sFilter) const
{
    if (!DirExists(sSrcDir) || !DirExists(sDstDir))
        return -1;
    if (!sFilter.isEmpty()) {
        sFileNames = getFileList(sSrcDir, sFilter);
        if (sFileNames == kEmptyListing)
            return 0;
    }
    return FileOperations::copyFiles(sSrcDir, sDstDir, sFileNames);
}

QString clsLibrary::matchingPattern(const QString &myPattern, const QString &myString) const
{
    return ValueFormat::matchingPattern(myPattern, myString);
}

QDateTime clsLibrary::getFileStamp(const QString &sFileName) const { return FileOperations::getFileStamp(sFileName); }

QDateTime clsLibrary::getDirCreateStamp(const QString &sFileName) const
{
    return FileOperations::getDirCreateStamp(sFileName);
}

QString clsLibrary::getVolumeLabel(const QString &sDrive) const { return FileOperations::getVolumeLabel(sDrive); }

// =========================================================================
// Language file and text translation
// =========================================================================

namespace {

QString langFolder() { return PathUtil::joinPath(UserFolders::userDataFolder(), QStringLiteral("Lang")); }

// A name handed to clsINI with a character it refuses would leave the INI
// object on its previous file.
bool iniNameAllowed(const QString &name) { return !PathUtil::holdsReservedChar(name); }

} // namespace

void clsLibrary::setLanguageFileName(const QString &sValue) { m_sLangFile = sValue; }

QString clsLibrary::LanguageFileName() const { return m_sLangFile; }

QString clsLibrary::getDefLangFile() const { return m_sLangFile; }

QString clsLibrary::langFileName() const
{
    // The name comes from the program INI, which the user may edit: only a
    // plain name inside the Lang folder is taken.
    if (PathUtil::isPlainName(m_sLangFile) && iniNameAllowed(m_sLangFile))
        return m_sLangFile;
    return DefaultLangFile;
}

QString clsLibrary::openLangFile(clsINI &oIni) const
{
    const QString folder = langFolder();
    // A folder that could not be made is not tried again until Initialize:
    // every text of every window asks for it, and each try logs its failure.
    if (!DirExists(folder) && !m_langWriteFailed.contains(folder) && !makeDir(folder))
        m_langWriteFailed.insert(folder);
    const QString path = PathUtil::resolveNoCase(folder, langFileName());
    oIni.setIniPath(folder);
    oIni.setIniFileName(QFileInfo(path).fileName());
    return path;
}

namespace {

// The language file's key of a text set by the code.
QString languageKey(const QString &strVal)
{
    QString key = QStringLiteral("Key") + strVal;
    key.replace(u' ', u'_');
    return key;
}

} // namespace

QString clsLibrary::tranStr(const QString &strVal)
{
    if (strVal.isEmpty())
        return QString();
    clsINI oIni;
    const QString file = openLangFile(oIni);
    oIni.setErrorLogObj(&gLog());
    const QString key = languageKey(strVal);
    // A language file that cannot be read or written logs that once, not
    // once per text: every window looks up dozens.
    if (m_langWriteFailed.contains(file))
        oIni.setErrorLogObj(nullptr);
    const QString section = QStringLiteral("Language");
    QString value = oIni.getIniData(section, key, strVal, true);
    // The written-back default of getIniData, done here to see it fail.
    if (value == strVal) {
        if (oIni.putIniData(section, key, strVal))
            m_langWriteFailed.remove(file);
        else
            m_langWriteFailed.insert(file);
    }
    value.replace(QLatin1String("vbCrLf"), QLatin1String("\r\n"));
    return value;
}

QString clsLibrary::storedTranStr(const QString &strVal) const
{
    if (strVal.isEmpty())
        return QString();
    clsINI oIni;
    openLangFile(oIni);
    QString value = oIni.getIniData(QStringLiteral("Language"), languageKey(strVal), QString(), true);
    value.replace(QLatin1String("vbCrLf"), QLatin1String("\r\n"));
    return value;
}

// =========================================================================
// Program settings and library start-up
// =========================================================================

const QList<clsLibrary::ProgramIniKey> &clsLibrary::programIniKeys()
{
    static const QList<ProgramIniKey> keys = [] {
        QList<ProgramIniKey> k = {
            {"SYSTEM", "Version", "", true},
            {"SYSTEM", "LangFileName", "JP.txt", true},
            {"SYSTEM", "COMMAND", " ", true},
            {"SYSTEM", "SplashTimer(mSec)", "3300", true},
            {"COMM", "LastCOMIndex", "0", true},
            {"COMM", "CommTimeOut(mSec)", "1000", true},
            {"COMM", "Retry", "3", true},
            {"COMM", "Settings", "19200,E,7,1", true},
            {"DATA", "LastSettingData", "", false},
            {"DATA", "LastExportData", "", false},
        };
        for (const char *section : {"ExcelConfigNormal", "ExcelConfigSimple", "ExcelConfigCompatibility"})
            for (const char *key : {"BaseExcelName", "SheatName", "StartRow", "StartCol", "MaxRow", "MaxCol"})
                k.append({section, key, "", false});
        return k;
    }();
    return keys;
}

void clsLibrary::Initialize()
{
    m_CustomColors = QList<quint32>(16, 16777215u);
    initDateFormat();
    initNumTimeSeparator();
    initLocaleID();
    m_sLangFile = DefaultLangFile;
    m_MsgQueue = QList<WindowMessage>();
    m_langWriteFailed.clear();
}

namespace {

// Keys of the program INI that only this program reads: their values are
// stored in LosslessText's form, so a path with characters cp932 lacks comes
// back as it went in. Other values (and other programs' keys) keep the
// "?" stand-in of the code page.
bool keepsEveryCharacter(const QString &sSection, const QString &sKey)
{
    static const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("SYSTEM"), QStringLiteral("COMMAND")},
        {QStringLiteral("DATA"), QStringLiteral("LastSettingData")},
        {QStringLiteral("DATA"), QStringLiteral("LastExportData")},
    };
    for (const auto &k : keys)
        if (sSection.compare(k.first, Qt::CaseInsensitive) == 0 && sKey.compare(k.second, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Room for a whole path in its stored form (up to 4096 bytes, some of them
// written as three-byte escapes); the INI object's 511 would cut it.
constexpr qint32 kPathBuffer = 16384;

} // namespace

QString clsLibrary::loadINIParam(const QString &sSection, const QString &sKey, const QString &sDefData,
                                 const QString &sFileName, bool bReadOnly)
{
    clsINI oIni;
    if (sFileName.isEmpty() && keepsEveryCharacter(sSection, sKey)) {
        oIni.setBufferSize(kPathBuffer);
        const QString stored = oIni.getIniData(sSection, sKey, QString(), true);
        const QString value = stored.isEmpty() ? sDefData : LosslessText::decode(stored);
        if (value == sDefData && !bReadOnly)
            oIni.putIniData(sSection, sKey, LosslessText::encode(sDefData));
        return value;
    }
    if (!sFileName.isEmpty()) {
        // Folder and name from the absolute path: a bare name is a file of
        // the current folder, never a folder of that name.
        const QFileInfo fi(sFileName);
        const QString name = fi.fileName();
        if (name.isEmpty() || !iniNameAllowed(name))
            return sDefData;
        oIni.setIniPath(fi.absolutePath());
        oIni.setIniFileName(name);
        // The INI object keeps its previous folder or name when it refuses
        // one; reading the program INI in place of the named file would be
        // the wrong file, and with bReadOnly false it would be written.
        if (oIni.IniFileName() != name || QDir::cleanPath(oIni.IniPath()) != QDir::cleanPath(fi.absolutePath()))
            return sDefData;
    }
    return oIni.getIniData(sSection, sKey, sDefData, bReadOnly);
}

bool clsLibrary::saveINIParam(const QString &sSection, const QString &sKey, const QString &sData)
{
    clsINI oIni;
    return oIni.putIniData(sSection, sKey, keepsEveryCharacter(sSection, sKey) ? LosslessText::encode(sData) : sData);
}

QString clsLibrary::getIniFilePath(const QString &IniFolderName, bool bAppData) const
{
    QString path = bAppData ? PathUtil::joinPath(getSPFolder(26), programName()) : UserFolders::userDataFolder();
    if (!IniFolderName.isEmpty())
        path = PathUtil::joinPath(path, IniFolderName);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (!DirExists(path))
        makeDir(path);
    return path;
}

QString clsLibrary::getIniFileName(const QString &/*sKey*/) const { return programName() + QStringLiteral(".ini"); }

qint32 clsLibrary::getColorTableUbound() const { return qint32(ColorNames::displayTable().size()) - 1; }

bool clsLibrary::getColorTable(qint32 No, QString &sVBColor, QString &sColorComment) const
{
    const QList<ColorNames::Entry> &t = ColorNames::displayTable();
    if (No < 0 || No >= t.size())
        return false;
    sVBColor = t[No].name;
    sColorComment = t[No].comment;
    return false;
}

QList<quint32> clsLibrary::CustomColors() const { return m_CustomColors; }

void clsLibrary::setCustomColors(const QList<quint32> &colors)
{
    for (qsizetype i = 0; i < m_CustomColors.size() && i < colors.size(); ++i)
        m_CustomColors[i] = colors[i];
}

// =========================================================================
// Window messages, process and system helpers
// =========================================================================

qint32 clsLibrary::ColorVal(qint32 exColor) const { return exColor; }

qint32 clsLibrary::MouseIcoVal(qint32 exIco) const { return exIco; }

quint32 clsLibrary::win32GetTickCount() const { return ProcessControl::win32GetTickCount(); }

void clsLibrary::win32Sleep(qint32 lMSec) const { ProcessControl::win32Sleep(lMSec); }

bool clsLibrary::IsIDE() const { return false; }

quint32 clsLibrary::getStopWatch()
{
    const quint32 now = win32GetTickCount();
    const quint32 elapsed = m_StopWatchSet ? quint32(now - m_StopWatchMark) : 0u;
    m_StopWatchSet = true;
    m_StopWatchMark = now;
    return elapsed;
}

void clsLibrary::setLogs(clsLog *objErrLog, clsLog *objTrcLog)
{
    m_objErrLog = objErrLog;
    m_objTrcLog = objTrcLog;
}

void clsLibrary::hookWindow(QObject *hwnd)
{
    if (!m_Hook)
        m_Hook = std::make_unique<WindowHook>(
            [this](qint32 uMsg, qint32 wParam, qint32 lParam) { pushWMsg(uMsg, wParam, lParam); });
    if (!m_Hook->target())
        m_Hook->attach(hwnd);
    if (!m_MsgQueue)
        m_MsgQueue = QList<WindowMessage>();
}

void clsLibrary::unhookWindow(QObject *hwnd)
{
    if (m_Hook && (m_Hook->target() == hwnd || !m_Hook->target()))
        m_Hook->detach();
    m_MsgQueue.reset();
}

void clsLibrary::pushWMsg(qint32 lUMsg, qint32 wParam, qint32 lParam)
{
    if (!m_MsgQueue)
        return;
    const qint32 serial = qint32(m_MsgQueue->size()) + m_MsgTaken + 1;
    m_MsgQueue->append({serial, lUMsg, wParam, lParam});
    putLibraryTrcLog(QStringLiteral("[WindowMessageRecieve]No:%1uMsg:%2wParam:%3lParam:%4")
                         .arg(serial)
                         .arg(lUMsg)
                         .arg(wParam)
                         .arg(lParam));
}

qint32 clsLibrary::pullWMsg(qint32 &lUMsg, qint32 &wParam, qint32 &lParam)
{
    if (!m_MsgQueue || m_MsgQueue->isEmpty())
        return 0;
    ++m_MsgTaken;
    const WindowMessage m = m_MsgQueue->takeFirst();
    lUMsg = m.uMsg;
    wParam = m.wParam;
    lParam = m.lParam;
    return m.serial;
}

qint64 clsLibrary::shellEx(QObject *hwnd, const QString &FileName) const
{
    return ProcessControl::shellEx(hwnd, FileName);
}


qint32 clsLibrary::win32WaitForSingleObject(qint64 lHandle, qint32 lTimeOut) const
{
    return ProcessControl::win32WaitForSingleObject(lHandle, lTimeOut);
}

// =========================================================================
// Colour names and values
// =========================================================================

quint32 clsLibrary::StrToColor(const QString &sColor, quint32 lColor) const
{
    const QString text = TrimText::spaces(sColor);
    if (text.startsWith(QLatin1String("vb")))
        return toCOLOEREF(selectVbColor(text, lColor));

    double number = 0;
    const bool isWord = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    if (!isWord && NumberText::read(text, number)) {
        double whole = 0;
        if (!NumberText::wholeInRange(number, -2147483648.0, 2147483647.0, whole))
            return lColor;
        return quint32(qint32(whole));
    }
    if (text.startsWith(QLatin1String("&h")))
        return lColor;
    if (text.startsWith(QLatin1String("RGB"))) {
        const QStringList parts = text.split(u'.');
        if (parts.size() < 4)
            return lColor;
        const qint64 r = toInteger(parts[1], 0), g = toInteger(parts[2], 0), b = toInteger(parts[3], 0);
        const qint64 sum = r + 256 * g + 65536 * b;
        if (sum < std::numeric_limits<qint32>::min() || sum > std::numeric_limits<qint32>::max())
            return lColor;
        return quint32(qint32(sum));
    }
    return 0;
}

quint32 clsLibrary::selectVbColor(const QString &sVBColor, quint32 sDefColor) const
{
    return ColorNames::valueOf(sVBColor).value_or(sDefColor);
}

quint32 clsLibrary::toCOLOEREF(quint32 clr) const
{
    const quint32 high = clr >> 24;
    if (high == 0)
        return clr;
    if (high != 0x80 || (clr & 0x00FFFFFFu) >= quint32(ColorNames::SystemCount))
        return 0;
    const int index = int(clr & 0xFFu);
    quint32 value = 0;
    if (m_SystemColors && m_SystemColors->systemColor(index, value))
        return value & 0x00FFFFFFu;
    return ColorNames::defaultSystemColor(index);
}

QString clsLibrary::ColorToStr(quint32 lColor, const QString &sDefColor) const
{
    Q_UNUSED(sDefColor);
    const QString name = ColorNames::plainName(lColor);
    if (!name.isEmpty())
        return name;
    return QStringLiteral("&h") + QString::number(lColor, 16).toUpper();
}

void clsLibrary::setSystemColorSource(const SystemColorSource *source) { m_SystemColors = source; }

// =========================================================================
// Library error and trace messages
// =========================================================================

void clsLibrary::putLibraryErrLog(const QString &msg) const
{
    if (m_objErrLog)
        m_objErrLog->LogWrite(QStringLiteral("[LibraryError]") + msg);
}

void clsLibrary::putLibraryTrcLog(const QString &msg) const
{
    if (m_objTrcLog)
        m_objTrcLog->LogWrite(QStringLiteral("[LibraryTrace]") + msg);
}
