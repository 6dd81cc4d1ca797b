#pragma once
// One spreadsheet-application instance and the workbook it has open, for
// the Excel report: open a workbook, pick or add a worksheet, read and
// write cells, save it as .xls, close. The application comes from a
// SpreadsheetProvider (LibreOffice Calc through its plugin, or a fake in
// tests); the wrapper starts its own instance in load and ends it in Quit,
// so every instance it started is ended when the wrapper is dropped.
//
// Nothing here throws. A member called without a workbook or worksheet does
// nothing and returns "" or 0; errorString() says why the last load, setSheet
// or save failed.
#include "model/report/Spreadsheet.h"

#include <QStringList>
#include <memory>

class clsExcelCtrl
{
public:
    // Starts nothing yet: the instance is started by load. provider is not
    // owned and must outlive the wrapper. ExcelFileName starts as
    // "NewExcelFile.xls" beside the program.
    explicit clsExcelCtrl(SpreadsheetProvider &provider);
    ~clsExcelCtrl();
    clsExcelCtrl(const clsExcelCtrl &) = delete;
    clsExcelCtrl &operator=(const clsExcelCtrl &) = delete;

    QString ExcelFileName() const { return msExcelFileName; }
    void setExcelFileName(const QString &sName) { msExcelFileName = sName; }

    // Ends the current instance, starts a new one and opens a copy of the
    // workbook sExcelFileName (ExcelFileName when empty, which it then
    // becomes). The file itself is never written: a file that is missing or
    // cannot be opened gives nullptr, whatever bNewFile says (an empty
    // workbook saved over a template would silently blank every later
    // report). bNewFile is kept for the callers; it changes nothing.
    SpreadsheetBook *load(const QString &sExcelFileName = QString(), bool bNewFile = false);
    // Attaching to a workbook in an application the user already runs is
    // not offered (our instances are private): always nullptr.
    SpreadsheetBook *Hook(const QString &sExcelFileName);
    // Saves the workbook under ExcelFileName in the .xls format, replacing
    // a file of that name only once the new one is completely written (it
    // goes to a temporary name beside it first). With withQuit the instance
    // is ended afterwards. True when the file was written.
    bool save(bool withQuit = false);
    // The worksheet named sSheetName, selected; with bNewSheet a missing
    // one is added after the last sheet. nullptr when there is none (then
    // no worksheet is current).
    SpreadsheetSheet *setSheet(const QString &sSheetName, bool bNewSheet = false);

    QString getValueString(qint32 lRow, qint32 lCol) const;
    // A text that reads as a plain decimal number ("3", "-1", "12.5") goes
    // into the cell as a number, anything else as text; a formula is never
    // made from it.
    void setValueString(qint32 lRow, qint32 lCol, const QString &sValue);
    QString getSheetName(qint32 lIndex) const;
    QString getSheetName(const QString &sName) const;
    qint32 getSheetCount() const;
    void addSheet();
    void setSheetName(const QString &sSheetName);

    // Runs of cells as comma-joined scaled whole numbers (see convToLong);
    // with lRowCount 1 the formats are read afresh from the cells, otherwise
    // the cached ones apply and cells beyond them are left out.
    QString getValueLine(qint32 lRow, qint32 lStartCol, qint32 lCount, qint32 lRowCount = 0);
    QString setValueLine(qint32 lRow, qint32 lStartCol, qint32 lCount, const QString &sSetCSV, qint32 lRowCount = 0);
    QString getValueLineCol(qint32 lCol, qint32 lStartRow, qint32 lCount, qint32 lColCount = 0);
    QString setValueLineCol(qint32 lCol, qint32 lStartRow, qint32 lCount, const QString &sSetCSV,
                            qint32 lColCount = 0);

    // sData times ten per decimal of sFormat, in 32-bit float steps,
    // rounded half to even ("12.5", "0.0_ " gives 125); 0 for no number.
    static qint32 convToLong(const QString &sData, const QString &sFormat);
    // sData divided by ten per decimal, written with that many decimals
    // ("125", "###0.0" gives "12.5"); the plain number for an empty format.
    static QString convToSingle(const QString &sData, const QString &sFormat);
    // "G/標準" and "General" give ""; a format ending in "_" loses its last
    // two characters and becomes "###" & the rest when that is a number
    // ("0.0_ " gives "###0.0"), "" otherwise; anything else is unchanged.
    static QString NormalizeNumberFormat(const QString &sFormat);
    // Column and row of an A1-style address ("C5" gives 3 and 5); 0 when
    // it is none.
    static qint32 convAddressToCol(const QString &sAddress);
    static qint32 convAddressToRow(const QString &sAddress);

    // Closes the workbook without saving and ends the instance.
    void Quit();
    SpreadsheetBook *ExcelBook() const { return mxlBook; }
    // Our instances never show a window or ask a question: these read False
    // and True and setting them changes nothing.
    bool DisplayAlerts() const { return true; }
    void setDisplayAlerts(bool) {}
    bool Visible() const { return false; }
    void setVisible(bool) {}
    // True while the wrapper holds a running instance.
    bool chkExcel() const;
    QString errorString() const { return msError; }

private:
    SpreadsheetProvider &mProvider;
    QString msExcelFileName;
    std::unique_ptr<SpreadsheetApp> mxlApp;
    SpreadsheetBook *mxlBook = nullptr;
    SpreadsheetSheet *mxlSheet = nullptr;
    QStringList msFormats;
    QString msError;

    SpreadsheetSheet *cellSheet() const;
    QString readLine(bool byRow, qint32 lFixed, qint32 lStart, qint32 lCount, bool refresh);
    void writeLine(bool byRow, qint32 lFixed, qint32 lStart, qint32 lCount, const QString &sCsv, bool refresh);
};
