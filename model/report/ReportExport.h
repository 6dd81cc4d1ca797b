#pragma once
// The report export of a configuration, as the confirmation screens call
// it: the save dialog's filter (GetExtStr), the folder it starts in
// (GetLastExportFolder), and SaveEx, which writes the CSV report or, for a
// name ending in ".xls", the Excel report, and remembers the name as the
// last export (program INI DATA/LastExportData) once the report is written.
//
// Failures are reported, never silent: SaveEx returns false and
// errorString() says why (the caller shows it); no half-written file is left
// and an existing file of that name stays as it was.
#include <QString>
#include <functional>

class clsCommonData;
class ProgressSink;
class SpreadsheetProvider;

class ReportExport
{
public:
    // data is not owned and must outlive this object. The spreadsheet
    // application comes from CalcPlugin::instance() unless
    // setSpreadsheetProvider says otherwise.
    explicit ReportExport(clsCommonData &data);

    // Where progress shows (not owned; nullptr shows none) and who
    // disables the main window while an Excel report runs (empty: nobody).
    void setProgress(ProgressSink *progress) { mProgress = progress; }
    void setMainWindowEnabler(std::function<void(bool)> f) { mSetMainEnabled = std::move(f); }
    // Not owned; nullptr goes back to the plugin.
    void setSpreadsheetProvider(SpreadsheetProvider *provider) { mProvider = provider; }

    // Empty name: nothing at all, false. A name whose extension is "xls" in
    // any case: the Excel report (false, with a message, when no
    // spreadsheet application is available); any other name: the CSV
    // report. True when the report was written; only then is the name
    // stored as the last export.
    bool SaveEx(const QString &sFileName);
    // The save dialog's filter: pairs of description and pattern joined by
    // NUL, CSV first; the Excel pair only when CheckExcel is true.
    QString GetExtStr();
    // True when the Excel report can be offered; asked of the provider
    // once per object.
    bool CheckExcel();
    // The CSV report of the current mode, with the progress window titled
    // tranStr("ExcelExporting") (maximum 100) shown meanwhile.
    bool SaveCSV(const QString &sFileName);
    bool SaveExcel(const QString &sFileName);
    // The folder of the last export, else the desktop (see clsCommonData).
    QString GetLastExportFolder() const;
    // Why the last SaveEx failed; empty after one that succeeded.
    QString errorString() const { return msError; }

private:
    clsCommonData &mData;
    ProgressSink *mProgress = nullptr;
    std::function<void(bool)> mSetMainEnabled;
    SpreadsheetProvider *mProvider = nullptr;
    bool mbExcelUnchecked = true;
    bool mbExcelReady = false;
    QString msError;

    SpreadsheetProvider &provider();
};
