#include "CalcPlugin.h"

#include "library/clsLibrary.h"
#include <QCoreApplication>
#include <QDir>

namespace {
QString besideProgram()
{
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return dir + QStringLiteral("/libtarnix_calc.so");
}
} // namespace

CalcPlugin::CalcPlugin() : CalcPlugin(besideProgram()) {}

CalcPlugin::CalcPlugin(const QString &sPluginPath) : m_lib(sPluginPath) {}

CalcPlugin &CalcPlugin::instance()
{
    static CalcPlugin plugin;
    return plugin;
}

bool CalcPlugin::loadPlugin()
{
    if (m_probe && m_start)
        return true;
    // Every symbol bound at load time: a UNO library that is missing shows
    // here, as "not available", and never in the middle of an export.
    m_lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_lib.load()) {
        m_why = m_lib.errorString();
        return false;
    }
    m_probe = reinterpret_cast<Probe>(m_lib.resolve("tarnix_calc_available"));
    m_start = reinterpret_cast<Start>(m_lib.resolve("tarnix_calc_start"));
    if (!m_probe || !m_start) {
        m_why = QStringLiteral("%1 is no spreadsheet plugin of this program").arg(m_lib.fileName());
        m_probe = nullptr;
        m_start = nullptr;
        m_lib.unload();
        return false;
    }
    return true;
}

bool CalcPlugin::available()
{
    if (!m_checked) {
        m_checked = true;
        m_ready = loadPlugin() && m_probe(m_why);
    }
    return m_ready;
}

QString CalcPlugin::whyUnavailable()
{
    available();
    return m_ready ? QString() : m_why;
}

SpreadsheetApp *CalcPlugin::start(QString &sError)
{
    if (!available()) {
        sError = gLib().tranStr(QStringLiteral("LibreOffice Calc is not available:")) + u' ' + m_why;
        return nullptr;
    }
    return m_start(m_office, m_timeoutMs, sError);
}
