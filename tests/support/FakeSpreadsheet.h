#pragma once
// An in-memory spreadsheet application for tests of the reports. Its
// workbook files are small JSON files on disk (write / read below), so a
// test writes a template, runs an export and reads the saved book back cell
// by cell, and the report's own file handling (temporary name, rename,
// refusals of the file system) runs as it does with the real application.
// It behaves like the real client where the reports can tell: open gives a
// copy (the template file never changes), a sheet name is unique, a closed
// or ended application fails every call.
#include "model/report/Spreadsheet.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class FakeSheet : public SpreadsheetSheet
{
public:
    struct Cell {
        QString text;
        bool isNumber = false;
        double number = 0;
        QString format;
    };
    explicit FakeSheet(const QString &sName) : m_name(sName) {}

    QString name() const override { return m_name; }
    bool setName(const QString &sName) override;
    QString cellText(qint32 lRow, qint32 lCol) const override;
    bool setCellText(qint32 lRow, qint32 lCol, const QString &sText) override;
    bool setCellNumber(qint32 lRow, qint32 lCol, double dValue) override;
    QString numberFormat(qint32 lRow, qint32 lCol) const override;
    bool setNumberFormat(qint32 lRow, qint32 lCol, const QString &sFormat) override;

    // Every cell that holds a value, as "A1=text" or "A1=#number", in row
    // then column order: the cell map the report tests compare.
    QStringList cellMap() const;
    bool isNumber(qint32 lRow, qint32 lCol) const { return m_cells.value({lRow, lCol}).isNumber; }

    QMap<QPair<qint32, qint32>, Cell> m_cells;
    QString m_name;
    class FakeBook *m_book = nullptr;
};

class FakeBook : public SpreadsheetBook
{
public:
    FakeBook() = default;
    FakeBook(const FakeBook &other);
    FakeBook &operator=(const FakeBook &other);

    qint32 sheetCount() const override { return qint32(m_sheets.size()); }
    SpreadsheetSheet *sheetAt(qint32 lIndex) override;
    SpreadsheetSheet *sheetByName(const QString &sName) override;
    SpreadsheetSheet *addSheet(const QString &sName) override;
    void selectSheet(SpreadsheetSheet *sheet) override;
    bool saveAs(const QString &sPath) override;
    QString errorString() const override { return m_error; }

    FakeSheet *fakeSheet(const QString &sName);
    QString selected;                          // name of the selected sheet
    std::vector<std::unique_ptr<FakeSheet>> m_sheets;
    class FakeSpreadsheet *m_owner = nullptr;
    QString m_error;
};

class FakeSpreadsheet : public SpreadsheetApp, public SpreadsheetProvider
{
public:
    // ---- the store and what the tests set up ------------------------------
    // A workbook file of the fake: false when it cannot be written.
    static bool write(const QString &sPath, const FakeBook &book);
    // nullptr when the file is missing or no workbook of the fake.
    static std::unique_ptr<FakeBook> read(const QString &sPath);
    // A book with one sheet holding the given cells ("B3" = text; a text
    // starting with "#" is a number).
    static FakeBook bookWith(const QString &sSheet, const QMap<QString, QString> &cells);

    bool installed = true;                  // what available() answers
    bool failStart = false;                 // start() fails
    bool failSaves = false;                 // saveAs fails
    qint32 probes = 0;                      // calls of available()
    qint32 starts = 0;                      // instances started
    qint32 quits = 0;                       // instances ended
    QStringList calls;                      // open/create/save/close/quit, in order

    // ---- SpreadsheetProvider ----------------------------------------------
    bool available() override;
    // Hands out a view onto this object (one application at a time); the
    // caller owns the view.
    SpreadsheetApp *start(QString &sError) override;

    // ---- SpreadsheetApp (the application the views forward to) -----------
    SpreadsheetBook *open(const QString &sPath) override;
    SpreadsheetBook *create() override;
    void closeBook() override;
    void quit() override;
    bool running() const override { return m_running; }
    QString errorString() const override { return m_error; }

    FakeBook *book() { return m_book.get(); }

private:
    bool m_running = false;
    std::unique_ptr<FakeBook> m_book;
    QString m_error;
};
