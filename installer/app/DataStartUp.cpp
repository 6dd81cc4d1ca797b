#include "installer/app/DataStartUp.h"

#include "installer/InstallerTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

QString DataStartUp::systemPluginFolder()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath);
}

void DataStartUp::keepPluginsToTheSystem(const QString &ownFolder)
{
    // When the application object is made, Qt computes its paths again (own
    // folder included) and takes out of them what was taken out of the
    // paths it had computed before. So those must hold the own folder: it
    // is put into the plugin path variable for that one computation (the
    // user's own entries follow it and go as well), then the variable is
    // as it was.
    const bool had = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray saved = qgetenv("QT_PLUGIN_PATH");
    QByteArray first = ownFolder.isEmpty() ? QByteArray() : QDir(ownFolder).canonicalPath().toLocal8Bit();
    if (!saved.isEmpty())
        first += (first.isEmpty() ? "" : ":") + saved;
    qputenv("QT_PLUGIN_PATH", first);
    (void)QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({systemPluginFolder()});
    if (had)
        qputenv("QT_PLUGIN_PATH", saved);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

QStringList DataStartUp::confirmPluginPaths()
{
    const QStringList only{systemPluginFolder()};
    if (QCoreApplication::libraryPaths() != only)
        QCoreApplication::setLibraryPaths(only);
    return QCoreApplication::libraryPaths();
}

bool DataStartUp::loadQtTranslations(QTranslator &translator)
{
    if (!InstallerTexts::japanese())
        return false;
    if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
