#pragma once
// The filter text of the file dialogs, in the form the program's screens
// pass it: a description, NUL, its pattern list ("*.csv", several separated
// by ";"), and further pairs the same way; an empty description (a double
// NUL) or the end of the text ends the list. The first pair is preselected.
// This turns it into Qt's name filters and finds the extension a save
// dialog appends for a chosen pair.
#include <QList>
#include <QString>
#include <QStringList>

class FileDialogFilter
{
public:
    struct Pair {
        QString description;
        QStringList patterns;  // as given, trimmed, empties dropped
    };

    // The pairs of sFilter in order. A pair without any pattern (or a
    // description without its pattern text at the end) is dropped.
    static QList<Pair> parse(const QString &sFilter);

    // Qt's form of one pair: the description, followed by " (" & the
    // patterns separated by blanks & ")" unless the description already ends
    // with exactly that group. "*.*" (every file on Windows, only names with
    // a dot here) becomes "*".
    static QString toQtFilter(const Pair &pair);
    static QStringList toQtFilters(const QList<Pair> &pairs);

    // The extension (without ".") of the pair's first pattern when that is
    // "*." followed by a name without wildcards ("*.xls" -> "xls",
    // "*.tar.gz" -> "tar.gz"); "" otherwise ("*.*", "*", "a*.txt").
    static QString extensionOf(const Pair &pair);

    // path & "." & ext when the file name (the text after the last "/")
    // holds no "." and is not empty, and ext is not empty; path otherwise.
    // A leading "." of ext is ignored.
    static QString withExtension(const QString &path, const QString &ext);
};
