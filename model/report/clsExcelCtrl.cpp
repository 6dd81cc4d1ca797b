#include "clsExcelCtrl.h"

#include "library/clsLibrary.h"
#include "platform/PathUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Digits after the format's last "." once "_" and blanks are gone.
qint32 decimalsOf(const QString &sFormat)
{
    QString f = sFormat;
    f.remove(u'_');
    f.remove(u' ');
    const qsizetype dot = f.lastIndexOf(u'.');
    return dot < 0 ? 0 : qint32(f.size() - dot - 1);
}

float toFloat(const QString &sData)
{
    bool ok = false;
    const float v = sData.trimmed().toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}

// The user reads these in the language of the language file.
QString tr(const char *text) { return gLib().tranStr(QString::fromLatin1(text)); }

// A report that could not be written, with the file and the reason.
QString unwritten(const QString &path, const QString &reason)
{
    return tr("The report could not be written:") + u' ' + QDir::toNativeSeparators(path) + QStringLiteral(": ")
           + reason;
}

bool looksNumeric(const QString &s)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(s).hasMatch();
}

} // namespace

clsExcelCtrl::clsExcelCtrl(SpreadsheetProvider &provider)
    : mProvider(provider),
      msExcelFileName(PathUtil::joinPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                      : QDir::currentPath(),
                                         QStringLiteral("NewExcelFile.xls")))
{
}

clsExcelCtrl::~clsExcelCtrl() { Quit(); }

SpreadsheetBook *clsExcelCtrl::load(const QString &sExcelFileName, bool bNewFile)
{
    Q_UNUSED(bNewFile);
    if (!sExcelFileName.isEmpty())
        msExcelFileName = sExcelFileName;
    msError.clear();
    if (!QFileInfo(msExcelFileName).isFile()) {
        msError = tr("The workbook does not exist:") + u' ' + QDir::toNativeSeparators(msExcelFileName);
        return nullptr;
    }
    Quit();
    QString why;
    mxlApp.reset(mProvider.start(why));
    if (!mxlApp) {
        msError = tr("The spreadsheet application could not be started:") + u' ' + why;
        return nullptr;
    }
    mxlBook = mxlApp->open(msExcelFileName);
    if (!mxlBook) {
        msError = tr("The workbook cannot be opened:") + u' ' + QDir::toNativeSeparators(msExcelFileName)
                  + QStringLiteral(": ") + mxlApp->errorString();
        Quit();
    }
    return mxlBook;
}

SpreadsheetBook *clsExcelCtrl::Hook(const QString &)
{
    Quit();
    return nullptr;
}

namespace {

// The temporary file is private (0600); the report must get what any new
// file gets (0666 less the umask), or keep the mode of the file it
// replaces, as the CSV report does.
bool giveOrdinaryMode(const QString &tmpPath, const QString &targetPath)
{
    struct stat st {};
    mode_t mode;
    if (::stat(QFile::encodeName(targetPath).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::chmod(QFile::encodeName(tmpPath).constData(), mode) == 0;
}

} // namespace

bool clsExcelCtrl::save(bool withQuit)
{
    bool ok = false;
    if (!mxlBook) {
        msError = tr("No workbook is open.");
    } else {
        // Written beside the target under a name of our own, then renamed
        // over it: a failed save leaves the previous file as it was and no
        // half-written one.
        const QFileInfo target(msExcelFileName);
        QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
        if (!tmp.open()) {
            msError = unwritten(target.absolutePath(), tmp.errorString());
        } else {
            tmp.close();
            if (!mxlBook->saveAs(tmp.fileName())) {
                msError = unwritten(msExcelFileName, mxlBook->errorString());
            } else if (QFileInfo(tmp.fileName()).size() == 0) {
                msError = tr("The spreadsheet application wrote nothing:") + u' '
                          + QDir::toNativeSeparators(msExcelFileName);
            } else if (!giveOrdinaryMode(tmp.fileName(), target.absoluteFilePath())) {
                msError = unwritten(tmp.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
            } else if (::rename(QFile::encodeName(tmp.fileName()).constData(),
                                QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
                msError = unwritten(msExcelFileName, QString::fromLocal8Bit(std::strerror(errno)));
            } else {
                tmp.setAutoRemove(false);
                ok = true;
            }
        }
    }
    if (withQuit)
        Quit();
    return ok;
}

SpreadsheetSheet *clsExcelCtrl::setSheet(const QString &sSheetName, bool bNewSheet)
{
    mxlSheet = nullptr;
    if (!mxlBook)
        return nullptr;
    SpreadsheetSheet *s = mxlBook->sheetByName(sSheetName);
    if (!s && bNewSheet)
        s = mxlBook->addSheet(sSheetName);
    if (!s) {
        msError = tr("The workbook has no sheet:") + u' ' + sSheetName;
        return nullptr;
    }
    mxlSheet = s;
    mxlBook->selectSheet(s);
    return s;
}

SpreadsheetSheet *clsExcelCtrl::cellSheet() const { return mxlBook ? mxlSheet : nullptr; }

QString clsExcelCtrl::getValueString(qint32 lRow, qint32 lCol) const
{
    const SpreadsheetSheet *s = cellSheet();
    return s ? s->cellText(lRow, lCol) : QString();
}

void clsExcelCtrl::setValueString(qint32 lRow, qint32 lCol, const QString &sValue)
{
    SpreadsheetSheet *s = cellSheet();
    if (!s)
        return;
    if (looksNumeric(sValue))
        s->setCellNumber(lRow, lCol, sValue.toDouble());
    else
        s->setCellText(lRow, lCol, sValue);
}

QString clsExcelCtrl::getSheetName(qint32 lIndex) const
{
    const SpreadsheetSheet *s = mxlBook ? mxlBook->sheetAt(lIndex) : nullptr;
    return s ? s->name() : QString();
}

QString clsExcelCtrl::getSheetName(const QString &sName) const
{
    const SpreadsheetSheet *s = mxlBook ? mxlBook->sheetByName(sName) : nullptr;
    return s ? s->name() : QString();
}

qint32 clsExcelCtrl::getSheetCount() const { return mxlBook ? mxlBook->sheetCount() : 0; }

void clsExcelCtrl::addSheet()
{
    if (!mxlBook)
        return;
    // A free default name after the last sheet, as a new sheet gets it.
    for (qint32 n = mxlBook->sheetCount() + 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (!mxlBook->sheetByName(name)) {
            mxlBook->addSheet(name);
            return;
        }
    }
}

void clsExcelCtrl::setSheetName(const QString &sSheetName)
{
    if (SpreadsheetSheet *s = cellSheet())
        s->setName(sSheetName);
}

QString clsExcelCtrl::readLine(bool byRow, qint32 lFixed, qint32 lStart, qint32 lCount, bool refresh)
{
    SpreadsheetSheet *s = cellSheet();
    if (!s)
        return QString();
    if (refresh)
        msFormats.resize(qMax(lCount, 0));
    QStringList out;
    for (qint32 i = 0; i < lCount; ++i) {
        const qint32 r = byRow ? lFixed : lStart + i;
        const qint32 c = byRow ? lStart + i : lFixed;
        if (refresh)
            msFormats[i] = NormalizeNumberFormat(s->numberFormat(r, c));
        if (i >= msFormats.size())
            break;
        out << QString::number(convToLong(s->cellText(r, c), msFormats[i]));
    }
    return out.join(u',');
}

void clsExcelCtrl::writeLine(bool byRow, qint32 lFixed, qint32 lStart, qint32 lCount, const QString &sCsv,
                             bool refresh)
{
    SpreadsheetSheet *s = cellSheet();
    if (!s)
        return;
    const QStringList fields = sCsv.split(u',');
    if (refresh)
        msFormats.resize(qMax(lCount, 0));
    for (qint32 i = 0; i < lCount && i < fields.size(); ++i) {
        const qint32 r = byRow ? lFixed : lStart + i;
        const qint32 c = byRow ? lStart + i : lFixed;
        if (refresh)
            msFormats[i] = NormalizeNumberFormat(s->numberFormat(r, c));
        if (i >= msFormats.size())
            break;
        if (!msFormats[i].isEmpty())
            s->setNumberFormat(r, c, msFormats[i]);
        s->setCellNumber(r, c, convToSingle(fields[i], msFormats[i]).toDouble());
    }
}

QString clsExcelCtrl::getValueLine(qint32 lRow, qint32 lStartCol, qint32 lCount, qint32 lRowCount)
{
    return readLine(true, lRow, lStartCol, lCount, lRowCount == 1);
}

QString clsExcelCtrl::setValueLine(qint32 lRow, qint32 lStartCol, qint32 lCount, const QString &sSetCSV,
                                   qint32 lRowCount)
{
    writeLine(true, lRow, lStartCol, lCount, sSetCSV, lRowCount == 1);
    return QString();
}

QString clsExcelCtrl::getValueLineCol(qint32 lCol, qint32 lStartRow, qint32 lCount, qint32 lColCount)
{
    return readLine(false, lCol, lStartRow, lCount, lColCount == 1);
}

QString clsExcelCtrl::setValueLineCol(qint32 lCol, qint32 lStartRow, qint32 lCount, const QString &sSetCSV,
                                      qint32 lColCount)
{
    writeLine(false, lCol, lStartRow, lCount, sSetCSV, lColCount == 1);
    return QString();
}

qint32 clsExcelCtrl::convToLong(const QString &sData, const QString &sFormat)
{
    float v = toFloat(sData);
    for (qint32 i = decimalsOf(sFormat); i > 0; --i)
        v = v * 10.0f;
    const float r = std::nearbyint(v); // the default rounding mode: halves to even
    if (!(r >= -2147483648.0f && r < 2147483648.0f))
        return 0;
    return qint32(r);
}

QString clsExcelCtrl::convToSingle(const QString &sData, const QString &sFormat)
{
    float v = toFloat(sData);
    const qint32 decimals = decimalsOf(sFormat);
    for (qint32 i = decimals; i > 0; --i)
        v = v / 10.0f;
    if (sFormat.isEmpty())
        return QString::number(double(v), 'g', 7);
    return QString::number(double(v), 'f', decimals);
}

QString clsExcelCtrl::NormalizeNumberFormat(const QString &sFormat)
{
    if (sFormat == QStringLiteral(u"G/標準") || sFormat == QStringLiteral("General"))
        return QString();
    if (sFormat.trimmed().endsWith(u'_')) {
        const QString rest = sFormat.left(sFormat.size() - 2);
        bool ok = false;
        rest.toDouble(&ok);
        return ok ? QStringLiteral("###") + rest : QString();
    }
    return sFormat;
}

qint32 clsExcelCtrl::convAddressToCol(const QString &sAddress)
{
    static const QRegularExpression a1(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = a1.match(sAddress.trimmed());
    if (!m.hasMatch())
        return 0;
    qint32 col = 0;
    for (QChar ch : m.captured(1).toUpper())
        col = col * 26 + (ch.unicode() - u'A' + 1);
    return col;
}

qint32 clsExcelCtrl::convAddressToRow(const QString &sAddress)
{
    static const QRegularExpression a1(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = a1.match(sAddress.trimmed());
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

void clsExcelCtrl::Quit()
{
    mxlSheet = nullptr;
    mxlBook = nullptr;
    if (mxlApp) {
        mxlApp->closeBook();
        mxlApp->quit();
        mxlApp.reset();
    }
}

bool clsExcelCtrl::chkExcel() const { return mxlApp && mxlApp->running(); }
