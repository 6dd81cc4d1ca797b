#pragma once
// Where the per-user folders are on Linux: the application-data folder is
// $XDG_DATA_HOME (default ~/.local/share); the program's data folder is
// "Tarnix" inside it. Nothing here creates a folder.
#include <QString>

class UserFolders
{
public:
    // $XDG_DATA_HOME, or ~/.local/share; no closing "/".
    static QString appDataFolder();
    // appDataFolder() + "/Tarnix"; no closing "/".
    static QString userDataFolder();
    static QString documentsFolder();
    static QString desktopFolder();
    // The temporary folder (follows TMPDIR); no closing "/".
    static QString tempFolder();
};
