#include "ReportExport.h"

#include "CalcPlugin.h"
#include "model/ProgressSink.h"
#include "ReportCsv.h"
#include "ReportExcel.h"
#include "model/clsCommonData.h"

#include "library/clsLibrary.h"

ReportExport::ReportExport(clsCommonData &data) : mData(data) {}

SpreadsheetProvider &ReportExport::provider() { return mProvider ? *mProvider : CalcPlugin::instance(); }

bool ReportExport::CheckExcel()
{
    if (mbExcelUnchecked) {
        mbExcelReady = provider().available();
        mbExcelUnchecked = false;
    }
    return mbExcelReady;
}

QString ReportExport::GetExtStr()
{
    const QChar nul(u'\0');
    QString s = gLib().tranStr(QStringLiteral("CSV File(*.csv)")) + nul + QStringLiteral("*.csv");
    if (CheckExcel())
        s += nul + gLib().tranStr(QStringLiteral("ExcelFile(*.xls)")) + nul + QStringLiteral("*.xls");
    return s;
}

QString ReportExport::GetLastExportFolder() const { return mData.GetLastExportFolder(); }

bool ReportExport::SaveEx(const QString &sFileName)
{
    msError.clear();
    if (sFileName.isEmpty())
        return false;
    const bool ok = gLib().getFileExt(sFileName).toLower() == QStringLiteral("xls") ? SaveExcel(sFileName)
                                                                                     : SaveCSV(sFileName);
    if (ok)
        gLib().saveINIParam(QStringLiteral("DATA"), QStringLiteral("LastExportData"), sFileName);
    return ok;
}

bool ReportExport::SaveCSV(const QString &sFileName)
{
    msError.clear();
    if (mProgress)
        mProgress->showModeless(gLib().tranStr(QStringLiteral("ExcelExporting")), 100);
    const QByteArray bytes = ReportCsv::build(mData);
    bool ok = false;
    if (bytes.isEmpty()) {
        msError = gLib().tranStr(QStringLiteral("The configuration's mode has no report:")) + u' '
                  + QString::number(mData.DeviceMode());
    } else {
        ReportCsv csv;
        ok = csv.writeFile(sFileName, bytes);
        msError = csv.errorString();
    }
    if (mProgress) {
        mProgress->setValue(100);
        mProgress->FormClose();
    }
    return ok;
}

bool ReportExport::SaveExcel(const QString &sFileName)
{
    msError.clear();
    if (sFileName.isEmpty())
        return false;
    // A name ending in ".xls" typed while no spreadsheet application is
    // there must not end in nothing written and nothing said.
    if (!CheckExcel()) {
        msError = gLib().tranStr(
            QStringLiteral("Excel reports need LibreOffice Calc, which is not available. Save the report as CSV."));
        return false;
    }
    ReportExcel excel;
    const bool ok = excel.SaveExcel(mData, sFileName, provider(), mProgress, mSetMainEnabled);
    msError = excel.errorString();
    return ok;
}
