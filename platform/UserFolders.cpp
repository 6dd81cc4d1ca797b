#include "UserFolders.h"

#include "PathUtil.h"

#include <QDir>
#include <QStandardPaths>

// The folder as one clean path: XDG_DATA_HOME and friends are the user's to
// spell, and "/home/u//share/" would make every path built on it hold "//",
// which the program's folder checks refuse (the Lang folder would never be
// made).
static QString noClosingSlash(const QString &p)
{
    return p.isEmpty() ? p : QDir::cleanPath(p);
}

QString UserFolders::appDataFolder()
{
    return noClosingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString UserFolders::userDataFolder()
{
    return PathUtil::joinPath(appDataFolder(), "Tarnix");
}

QString UserFolders::documentsFolder()
{
    return noClosingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString UserFolders::desktopFolder()
{
    return noClosingSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString UserFolders::tempFolder()
{
    return noClosingSlash(QDir::tempPath());
}
