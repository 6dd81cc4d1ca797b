#pragma once
// The spreadsheet applications of the program: LibreOffice Calc, driven by
// the UNO client plugin (libtarnix_calc.so beside the program), loaded the
// first time a report asks. Tarnix is never linked against LibreOffice, so
// it starts and writes CSV reports on a machine without it; the Excel
// report is offered only when the plugin loads and says that an office
// with Calc is installed. Each start() starts an office of our own with a
// private profile, so a LibreOffice the user has open is never involved.
#include "model/report/Spreadsheet.h"

#include <QLibrary>

class CalcPlugin : public SpreadsheetProvider
{
public:
    // The plugin beside the running program (or, without an application
    // object, in the current folder).
    CalcPlugin();
    // A plugin at this path (tests point at the built one or at none).
    explicit CalcPlugin(const QString &sPluginPath);

    // The plugin loads and the office it drives is installed. Worked out
    // on the first call and kept for the object's life.
    bool available() override;
    SpreadsheetApp *start(QString &sError) override;
    // Why available() said no.
    QString whyUnavailable();

    // The office program the plugin starts (empty: the installed one), and
    // how long an office may take to accept us (ms). For tests.
    void setOfficeProgram(const QString &sPath) { m_office = sPath; }
    void setStartTimeout(qint32 ms) { m_timeoutMs = ms; }

    // The program's one instance, used by the reports unless told otherwise.
    static CalcPlugin &instance();

private:
    using Probe = bool (*)(QString &);
    using Start = SpreadsheetApp *(*)(const QString &, qint32, QString &);

    QLibrary m_lib;
    bool m_checked = false;
    bool m_ready = false;
    QString m_why;
    Probe m_probe = nullptr;
    Start m_start = nullptr;
    QString m_office;
    qint32 m_timeoutMs = 20000;

    bool loadPlugin();
};
