#include "UserFolders.h"

#include "PathUtil.h"

#include <QDir>
#include <QStandardPaths>

static QString noClosingSlash(QString p)
{
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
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
