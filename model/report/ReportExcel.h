#pragma once
// The Excel report: the template workbook of the mode (ExcelBase folder of
// the per-user data folder, named by the program INI section
// ExcelConfigNormal, ExcelConfigSimple or ExcelConfigCompatibility) with
// every placeholder cell ("%DeviceCount", "%DeviceNoStart" ...) in the
// searched rectangle of its sheet replaced by the configuration's value,
// saved under the user's name as .xls. The template file itself is only
// ever read.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class clsCommonData;
class ProgressSink;
class SpreadsheetProvider;

class ReportExcel
{
public:
    // Writes the report to sFileName. progress (may be nullptr) shows the
    // scan under tranStr("ExcelExporting"); setMainEnabled (may be empty) is
    // called with false while the export runs and with true on every way
    // out once it was called with false. True when the report was written;
    // otherwise errorString() says why and no file of that name was created
    // or changed.
    bool SaveExcel(clsCommonData &data, const QString &sFileName, SpreadsheetProvider &provider,
                   ProgressSink *progress, const std::function<void(bool)> &setMainEnabled);
    QString errorString() const { return msError; }

    // The values of the single placeholders and of the column ("...Start")
    // placeholders for the configuration, by placeholder text.
    static std::map<QString, QString> singleValues(clsCommonData &data);
    static std::map<QString, QStringList> columnValues(clsCommonData &data);

private:
    QString msError;
};
