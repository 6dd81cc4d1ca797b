#pragma once
// POSIX paths for a program whose names were written for Windows: one join
// helper (so "\" never ends up inside a name), and lookup of a file name
// without regard to case inside a folder (JP.TXT, JP.txt and jp.txt are one
// file to the user).
#include <QString>
#include <QStringList>

class PathUtil
{
public:
    // Joins the parts with single "/" separators; empty parts are skipped.
    // "\" inside a part is taken as a separator too, so names from stored
    // files ("Data\01_Controller") land in the right folder.
    static QString joinPath(const QString &a, const QString &b);
    static QString joinPath(const QStringList &parts);
    // The entry of `dir` whose name equals `name` without regard to case:
    // the exact spelling when it exists, otherwise the first match in sorted
    // order, otherwise `name` itself. Returns the full path.
    static QString resolveNoCase(const QString &dir, const QString &name);
    // True when `name` is a plain file name: not empty, not "." or "..",
    // and without "/", "\" or NUL.
    static bool isPlainName(const QString &name);
    // True when `name` holds a character a file name written for Windows may
    // not hold: \ / : * ? " < > |. The INI and log objects refuse such names.
    static bool holdsReservedChar(const QString &name);
};
