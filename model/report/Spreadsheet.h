#pragma once
// What the Excel report asks of a spreadsheet application: open a workbook
// file or start an empty one, find, add, name and select worksheets, read
// and write cells and their number formats, save in the classic .xls
// format, close. clsExcelCtrl drives one of these; the LibreOffice Calc
// client (a plugin loaded at run time, model/report/calc) and the in-memory
// FakeSpreadsheet implement it.
//
// Header only, on purpose: the plugin implements these classes without
// linking any Tarnix library, so the same interface must not depend on
// code that lives on one side only.
//
// Rows and columns count from 1 (A1 is row 1, column 1). Every member
// catches its own failures: a reading member gives "" (or nullptr, 0), a
// writing member leaves the document as it was and returns false where it
// returns anything, and sets the book's or the application's errorString().
// Nothing throws.
#include <QString>

class SpreadsheetSheet
{
public:
    virtual ~SpreadsheetSheet() = default;
    virtual QString name() const = 0;
    virtual bool setName(const QString &sName) = 0;
    // The cell's value as text: a number in its shortest decimal form ("3",
    // "12.5"), a text as it stands, "" for an empty cell.
    virtual QString cellText(qint32 lRow, qint32 lCol) const = 0;
    // A text cell.
    virtual bool setCellText(qint32 lRow, qint32 lCol, const QString &sText) = 0;
    // A number cell.
    virtual bool setCellNumber(qint32 lRow, qint32 lCol, double dValue) = 0;
    // The cell's number format code; "General" when it has none of its own.
    virtual QString numberFormat(qint32 lRow, qint32 lCol) const = 0;
    virtual bool setNumberFormat(qint32 lRow, qint32 lCol, const QString &sFormat) = 0;
};

class SpreadsheetBook
{
public:
    virtual ~SpreadsheetBook() = default;
    virtual qint32 sheetCount() const = 0;
    // Sheet lIndex (1..sheetCount()) or the sheet of that exact name;
    // nullptr when there is none. The book owns its sheets: a pointer stays
    // good until the book is closed.
    virtual SpreadsheetSheet *sheetAt(qint32 lIndex) = 0;
    virtual SpreadsheetSheet *sheetByName(const QString &sName) = 0;
    // A new sheet after the last one; nullptr when the name is refused.
    virtual SpreadsheetSheet *addSheet(const QString &sName) = 0;
    // Makes the sheet the one shown when the file is opened.
    virtual void selectSheet(SpreadsheetSheet *sheet) = 0;
    // Writes the whole book to sPath in the Excel 97-2003 format, replacing
    // a file of that name; the book stays open. False, with errorString(),
    // when it was not written.
    virtual bool saveAs(const QString &sPath) = 0;
    virtual QString errorString() const = 0;
};

class SpreadsheetApp
{
public:
    virtual ~SpreadsheetApp() = default;
    // Opens a copy of the workbook file: the file itself is never written
    // or locked through this book. nullptr, with errorString(), when it
    // cannot be opened. The application owns its books; opening or
    // creating another one closes the current one first.
    virtual SpreadsheetBook *open(const QString &sPath) = 0;
    // A new empty workbook; nullptr, with errorString(), on failure.
    virtual SpreadsheetBook *create() = 0;
    // Closes the current book (dropping unsaved changes), if any.
    virtual void closeBook() = 0;
    // Ends the application and everything it started; afterwards every
    // member fails. Ending twice is harmless; the destructor ends it too.
    virtual void quit() = 0;
    virtual bool running() const = 0;
    virtual QString errorString() const = 0;
    // The process of the application when it runs as one (0 otherwise), so
    // a caller can check that nothing is left behind.
    virtual qint64 processId() const { return 0; }
};

// Where spreadsheet applications come from. available() is cheap (no
// application is started); start() starts a new, private instance.
class SpreadsheetProvider
{
public:
    virtual ~SpreadsheetProvider() = default;
    virtual bool available() = 0;
    // nullptr, with sError saying why, when no instance could be started.
    virtual SpreadsheetApp *start(QString &sError) = 0;
};
