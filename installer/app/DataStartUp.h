#pragma once
// What Data sets up around its application object: where Qt may load
// plugins from, and Qt's own texts in the user's language.
//
// Data.run lies in a folder anyone with the archive may write to (a
// download folder, the data folder). Qt would look for plugins beside the
// program too, and a plugin placed there (platformthemes/, platforms/...)
// would run inside Data before the archive is even opened; so Qt loads its
// plugins from the system's plugin folder only. A qt.conf there could name
// other folders for Qt; Data carries its own (installer/app/qt.conf.in),
// which Qt reads instead.
#include <QString>

class QTranslator;

class DataStartUp
{
public:
    // The system's plugin folder, the only one Qt may load from.
    static QString systemPluginFolder();
    // Call before the application object is made: ownFolder is the folder
    // Data's own file lies in. Qt adds that folder to its plugin paths as
    // the application object is made; it is dropped as well as every other
    // folder but the system's (the list set here is what Qt keeps).
    static void keepPluginsToTheSystem(const QString &ownFolder);
    // Call once the application object is made: sets the system's folder
    // again should anything have been added. Returns the paths in force.
    static QStringList confirmPluginPaths();
    // Loads Qt's own translations (standard buttons, file and folder
    // dialogs) into translator and installs it when Data speaks Japanese;
    // does nothing otherwise. Returns true when installed. translator must
    // outlive its use.
    static bool loadQtTranslations(QTranslator &translator);
};
