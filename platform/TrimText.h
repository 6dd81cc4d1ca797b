#pragma once
// Blanks removed at both ends of a text, by the two rules the program's
// files and frames need. One place for both, so an INI value, a CSV field
// and a reply field are trimmed alike wherever they are read.
#include <QByteArray>
#include <QString>
#include <QStringView>

class TrimText
{
public:
    // Spaces and tabs: the INI files' rule (names and values).
    static QString blanks(const QString &s);
    static QStringView blanks(QStringView s);
    static QByteArray blanks(const QByteArray &s);
    // Spaces only, as Basic's Trim: a tab or a line break is data.
    static QString spaces(const QString &s);
    static QByteArray spaces(const QByteArray &s);
};
