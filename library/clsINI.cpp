#include "clsINI.h"

#include "NumberText.h"
#include "clsLog.h"
#include "mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/PathUtil.h"
#include "platform/PrivateProfile.h"
#include "platform/TrimText.h"
#include "platform/UserFolders.h"

#include <QFileInfo>


namespace {

// Place tags of the error reports, as the log readers know them. The
// constructor, the two folder queries that cannot fail here and the
// section split have nothing to report on Linux.
QString tagPut() { return QStringLiteral("\u3000556->"); }
QString tagGet() { return QStringLiteral("\u3000759->"); }
QString tagEnum() { return QStringLiteral("\u3000763->"); }


bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}


// The first `cap` bytes at most, never half a double-byte character.
QByteArray cutBytes(const QByteArray &b, qsizetype cap)
{
    if (b.size() <= cap)
        return b;
    qsizetype i = 0;
    while (i < b.size()) {
        const qsizetype len = Codepage::isLeadByte(static_cast<unsigned char>(b.at(i))) ? 2 : 1;
        if (i + len > cap)
            break;
        i += len;
    }
    return b.left(i);
}

// The text a value is stored as: what the original tool's files hold.
QString storedText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        return NumberText::shortest(v.toFloat());
    case QMetaType::Double:
        return NumberText::shortest(v.toDouble());
    default:
        return v.toString();
    }
}

// Text before / after the first delimiter; the whole line when it is one
// character or shorter or holds no delimiter.
QString keyPart(const QString &line, const QString &delim)
{
    const qsizetype at = line.indexOf(delim);
    return (line.size() <= 1 || at < 0) ? line : line.left(at);
}

QString valuePart(const QString &line, const QString &delim)
{
    const qsizetype at = line.indexOf(delim);
    return (line.size() <= 1 || at < 0) ? line : line.mid(at + delim.size());
}

void report(clsLog *log, const QString &text)
{
    // The INI object has no name: the record reads "[E]:Exception:" & text.
    if (log)
        log->putLog(QStringLiteral("Exception:") + text, 3, nullptr);
}

// What a read gives for the stored value (nullopt: none stored).
QString readResult(const std::optional<QString> &stored, const QString &strDefault, qint32 bufferSize)
{
    // A missing key yields the default as if it had been read from the file
    // (through the code page and the buffer); an empty value yields nothing.
    // ASCII that fits the buffer comes through the code page as it went in.
    const QString &source = stored ? *stored : strDefault;
    const bool asIs = source.size() <= bufferSize - 1 && isAscii(source);
    const QByteArray got = asIs ? QByteArray() : cutBytes(Codepage::toAnsi(source), bufferSize - 1);
    QString result;
    if (asIs ? !source.isEmpty() : !got.isEmpty()) {
        result = asIs ? source : Codepage::fromAnsi(got);
        const qsizetype nul = result.indexOf(QChar(0));
        if (nul >= 0)
            result.truncate(nul);
        if (TrimText::spaces(result) == QLatin1String("vbBlank"))
            result.clear();
    } else {
        result = strDefault;
    }
    return result;
}

QStringList sectionLines(const PrivateProfile::Snapshot &file, const QString &strSection, clsLog *log)
{
    const QStringList lines = file.readSection(strSection);
    if (!file.error().isEmpty())
        report(log, tagEnum() + file.error());
    return lines;
}

} // namespace

clsINI::clsINI() : m_IniPath(UserFolders::userDataFolder() + '/'), m_IniFileName(programName() + ".ini") {}

void clsINI::setErrorLogObj(clsLog *oLog) { m_ErrorLogObj = oLog; }

void clsINI::setIniPath(const QString &strPath)
{
    QString p = strPath;
    while (p.endsWith(u'/') || p.endsWith(u'\\'))
        p.chop(1);
    if (p.isEmpty())
        return;
    const QFileInfo fi(p);
    if (fi.exists() && !fi.isDir())
        return;
    m_IniPath = p + '/';
}

QString clsINI::IniPath() const { return m_IniPath; }

void clsINI::setIniFileName(const QString &NewValue)
{
    if (NewValue.isEmpty() || PathUtil::holdsReservedChar(NewValue))
        return;
    m_IniFileName = NewValue;
}

QString clsINI::IniFileName() const { return m_IniFileName; }

qint32 clsINI::BufferSize() const { return m_BufferSize; }

void clsINI::setBufferSize(qint32 NewValue)
{
    if (NewValue >= 1)
        m_BufferSize = NewValue;
}

QString clsINI::filePath() const { return m_IniPath + m_IniFileName; }

QString clsINI::getIniData(const QString &strSection, const QString &strKey, const QString &strDefault,
                           bool bReadOnly)
{
    PrivateProfile file(filePath());
    const std::optional<QString> stored = file.readString(strSection, strKey);
    if (!file.errorString().isEmpty())
        putErrLog(tagGet() + file.errorString());
    const QString result = readResult(stored, strDefault, m_BufferSize);
    if (result == strDefault && !bReadOnly)
        write(strSection, strKey, strDefault);
    return result;
}

bool clsINI::putIniData(const QString &strSection, const QString &strKey, const QVariant &vntItem)
{
    if (!vntItem.isValid() || vntItem.isNull())
        return false;
    return write(strSection, strKey, storedText(vntItem));
}

bool clsINI::write(const QString &section, const QString &key, const QString &text)
{
    PrivateProfile file(filePath());
    if (file.writeString(section, key, text))
        return true;
    putErrLog(tagPut() + file.errorString());
    return false;
}

QString clsINI::getWindowsPath() { return QString(); }

QString clsINI::getSystemPath() { return QString(); }

QString clsINI::getWinTempPath()
{
    QString t = UserFolders::tempFolder();
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

clsINI::Snapshot clsINI::snapshot() const
{
    Snapshot s;
    s.m_file = PrivateProfile::snapshot(filePath());
    s.m_BufferSize = m_BufferSize;
    s.m_ErrorLogObj = m_ErrorLogObj;
    return s;
}

QString clsINI::Snapshot::getIniData(const QString &strSection, const QString &strKey,
                                     const QString &strDefault) const
{
    if (!m_file.error().isEmpty())
        report(m_ErrorLogObj, tagGet() + m_file.error());
    return readResult(m_file.readString(strSection, strKey), strDefault, m_BufferSize);
}

QString clsINI::Snapshot::getIniData(const QString &strSection, const QString &strKey, const QString &strDefault,
                                     bool &writeBack) const
{
    if (!m_file.error().isEmpty())
        report(m_ErrorLogObj, tagGet() + m_file.error());
    bool changes = true;
    const QString result = readResult(m_file.readString(strSection, strKey, strDefault, changes), strDefault,
                                      m_BufferSize);
    writeBack = result == strDefault && changes;
    return result;
}

qint32 clsINI::Snapshot::enumSectionString(const QString &strSection, QStringList &strSectionString) const
{
    const QStringList lines = sectionLines(m_file, strSection, m_ErrorLogObj);
    if (lines.isEmpty())
        return -1;
    strSectionString = lines;
    return qint32(lines.size());
}

bool clsINI::Snapshot::hasSectionString(const QString &strSection) const
{
    if (!m_file.error().isEmpty())
        report(m_ErrorLogObj, tagEnum() + m_file.error());
    return m_file.hasSectionLines(strSection);
}

qint32 clsINI::enumSectionString(const QString &strSection, QStringList &strSectionString)
{
    const QStringList lines = sectionLines(PrivateProfile::snapshot(filePath()), strSection, m_ErrorLogObj);
    if (lines.isEmpty())
        return -1;
    strSectionString = lines;
    return qint32(lines.size());
}

qint32 clsINI::clearSection(const QString &strSection)
{
    QStringList lines;
    const qint32 n = enumSectionString(strSection, lines);
    qint32 cleared = 0;
    for (qint32 i = 0; i < n; ++i) {
        const QString key = keyPart(lines.at(i), QStringLiteral("="));
        if (!valuePart(lines.at(i), QStringLiteral("=")).isEmpty()) {
            putIniData(strSection, key, QString());
            ++cleared;
        }
    }
    return cleared;
}

void clsINI::putErrLog(const QString &text) { report(m_ErrorLogObj, text); }
