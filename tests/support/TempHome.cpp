#include "TempHome.h"

#include <QDir>
#include <QStandardPaths>

TempHome::TempHome()
{
    const QByteArray root = m_dir.path().toLocal8Bit();
    QDir(m_dir.path()).mkpath(".local/share");
    QDir(m_dir.path()).mkpath(".config");
    QDir(m_dir.path()).mkpath("tmp");
    set("HOME", root);
    set("XDG_DATA_HOME", root + "/.local/share");
    set("XDG_CONFIG_HOME", root + "/.config");
    set("TMPDIR", root + "/tmp");
}

TempHome::~TempHome()
{
    for (auto &[name, old] : m_saved) {
        if (old.first)
            qputenv(name.constData(), old.second);
        else
            qunsetenv(name.constData());
    }
}

void TempHome::set(const char *name, const QByteArray &value)
{
    if (!m_saved.count(name))
        m_saved[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value);
}

QString TempHome::dataFolder() const
{
    return m_dir.path() + "/.local/share/Tarnix";
}

QString sourceDir()
{
    const QString s = qEnvironmentVariable("TARNIX_SOURCE_DIR");
    return s.isEmpty() ? QStringLiteral(TARNIX_SOURCE_DIR_DEFAULT) : s;
}

QString binDir()
{
    const QString s = qEnvironmentVariable("TARNIX_BIN_DIR");
    return s.isEmpty() ? QStringLiteral(TARNIX_BIN_DIR_DEFAULT) : s;
}
