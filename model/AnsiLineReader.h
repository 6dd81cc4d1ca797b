#pragma once
// Reads a cp932 text file one line at a time, the way the definition and
// dictionary files are read: lines end at LF, a CR before it is dropped (so
// files with CR LF and with bare LF read alike), and each line is decoded
// from cp932 on its own. The file is open only while the object lives.
#include <QByteArray>
#include <QFile>
#include <QString>

class AnsiLineReader
{
public:
    // Opens sPath for reading; isOpen() tells whether that worked (false for
    // a missing file, a folder or one that cannot be read).
    explicit AnsiLineReader(const QString &sPath);
    // Reads the lines of a file's contents already in memory, by the same
    // rules; always open.
    explicit AnsiLineReader(const QByteArray &contents);
    AnsiLineReader(const AnsiLineReader &) = delete;
    AnsiLineReader &operator=(const AnsiLineReader &) = delete;

    // The whole contents of sPath into contents: false (contents empty) for
    // a missing file, a folder or one that cannot be read, the cases in
    // which the path constructor gives a reader that is not open.
    static bool readFile(const QString &sPath, QByteArray &contents);

    bool isOpen() const { return m_open; }
    // The next line without its line end in sLine; false at the end of the
    // file or on a read error (sLine is then empty). A last line without a
    // line end is still a line.
    bool next(QString &sLine);
    // 1-based number of the line next() returned last; 0 before the first.
    qint64 lineNo() const { return m_lineNo; }

private:
    QFile m_file;
    QByteArray m_contents;
    qsizetype m_pos = 0;
    bool m_inMemory = false;
    bool m_open = false;
    qint64 m_lineNo = 0;
};
