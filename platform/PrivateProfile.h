#pragma once
// INI files the way the Windows private-profile functions treat them, which
// every stored file of the program assumes: section and key names match
// without regard to case (and to blanks around them), values come back
// without surrounding blanks, and a write changes one line in place (or
// appends the key at the end of its section, a new section at the end of the
// file) while every other line, comments and order included, stays as it is.
//
// On disk the file is cp932 with CR LF line ends (LF, a lone CR and a run of
// CRs before LF are read as one line end too). A UTF-8 byte-order mark at
// the start is skipped when reading and kept when writing.
// Two copies of the program share the program INI, so every write is a
// read-modify-write under an exclusive lock (flock on the folder that holds
// the file) and replaces the file atomically (temp file + rename): a reader
// never sees half a file and no writer loses another's change. In a folder
// where no temp file can be made, the file is rewritten in place instead. Parsed files
// are kept per path and checked against the file's inode, size and times on
// every access, so a change made by another process shows at once.
//
// A stored value cannot carry a line break: CR LF, CR and LF are written as
// the word "vbCrLf" (which the language layer turns back into CR LF). A
// section, key or value that would add a line or a section to the file is
// refused (see writeString).
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class PrivateProfile
{
public:
    // One value to write (writeStrings).
    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    // ---- one file ----------------------------------------------------------
    // The file every member below works on; nothing is read until asked.
    explicit PrivateProfile(const QString &file) : m_file(file) {}

    // As the static readString, on this file. Returns std::nullopt and
    // sets errorString() when the file exists but cannot be read (a
    // missing file, section or key gives nullopt with errorString() empty).
    std::optional<QString> readString(const QString &section, const QString &key);
    // Returns false and sets errorString() when the write is refused or the
    // file cannot be read or written; the file is then unchanged.
    bool writeString(const QString &section, const QString &key, const QString &value);
    // Returns false and sets errorString() as writeString; all or nothing.
    bool writeStrings(const QList<Entry> &entries);
    // The compare-and-replace of the static replaceString. Returns false
    // and sets errorString() as writeString; *replaced as there.
    bool replaceString(const QString &section, const QString &key, const QString &expected, const QString &value,
                       bool *replaced = nullptr);
    // Why the last call failed; empty after one that did not.
    QString errorString() const { return m_error; }

    // ---- one call ----------------------------------------------------------
    // The same operations for a caller that makes one call: each takes the
    // file and reports a failure through *error (when given) in place of
    // errorString().

    // The value of `key` in `section` of `file`, without surrounding blanks
    // and tabs; an empty text when the key is there with nothing after "=" (a
    // line without "=" inside a section counts as such a key). Returns
    // std::nullopt when the file, the section or the key does not exist, and
    // also when the file cannot be read: then *error (when given) says why;
    // it is left empty otherwise.
    static std::optional<QString> readString(const QString &file, const QString &section, const QString &key,
                                             QString *error = nullptr);

    // The lines of `section` in file order, as "key=value" with both parts
    // trimmed (a line without "=" comes back as it stands, trimmed); comment
    // lines (first character ";") and blank lines are left out. Returns an
    // empty list when the file or the section does not exist or the file
    // cannot be read (then *error says why).
    static QStringList readSection(const QString &file, const QString &section, QString *error = nullptr);

    // The parsed form of one file; opaque outside this class.
    struct Document;

    // One file as it stood when snapshot() took it, parsed once. Its reads
    // answer exactly as readString and readSection would have at that
    // moment, without looking at the disk again: for a caller that reads
    // many keys of one file in a row and wants them all from the same
    // version of it. A copy shares the parsed file, which never changes.
    class Snapshot
    {
    public:
        // As readString(file, section, key); error() tells why a file that
        // exists could not be read.
        std::optional<QString> readString(const QString &section, const QString &key) const;
        // The same, and candidateChanges tells whether writeString(file,
        // section, key, candidate) would change the file as it is in this
        // snapshot (it would not when the key already holds that value).
        std::optional<QString> readString(const QString &section, const QString &key, const QString &candidate,
                                          bool &candidateChanges) const;
        // As readSection(file, section).
        QStringList readSection(const QString &section) const;
        // True when readSection(section) would give at least one line;
        // cheaper than building the list.
        bool hasSectionLines(const QString &section) const;
        // Why the file could not be read; empty when it was read or does
        // not exist.
        QString error() const { return m_error; }

    private:
        friend class PrivateProfile;
        std::shared_ptr<const Document> m_doc;  // null when there is no file to read
        QString m_error;
    };
    // The file as it is now. Never fails: a missing or unreadable file gives
    // a snapshot in which nothing exists (with error() set for the latter).
    static Snapshot snapshot(const QString &file);

    // Writes key=value into section: replaces the value of an existing key
    // in place (the key keeps its spelling in the file), appends a missing
    // key after the last line of its section, appends a missing section at
    // the end of the file, creates a missing file (its folder must exist).
    // Nothing is written when a read would already return `value`.
    // Refused, with false: NUL, CR or LF in the section or key; a section
    // holding "]"; a key holding "=" or starting with ";" or "[" (after
    // blanks are trimmed); NUL in the value. Returns false and sets *error
    // when refused or when the file could not be written; the file is then
    // unchanged.
    static bool writeString(const QString &file, const QString &section, const QString &key, const QString &value,
                            QString *error = nullptr);

    // Writes several values with one lock and one file replacement, in list
    // order, with the rules of writeString. All or nothing: when one entry is
    // refused or the file cannot be written, returns false, sets *error and
    // leaves the file unchanged.
    static bool writeStrings(const QString &file, const QList<Entry> &entries, QString *error = nullptr);

    // Writes key=value as writeString does, but only when the key's value,
    // as a read would give it, is `expected` (a missing key reads as ""):
    // the look and the write happen under one lock, so no other writer can
    // come between them. *replaced (when given) tells whether the value was
    // `expected` (and is now `value`). Returns false and sets *error when
    // refused or when the file could not be read or written; the file is
    // then unchanged.
    static bool replaceString(const QString &file, const QString &section, const QString &key,
                              const QString &expected, const QString &value, bool *replaced = nullptr,
                              QString *error = nullptr);

    // The text stored for `value`: every CR LF, lone CR and lone LF replaced
    // by "vbCrLf".
    static QString storedForm(const QString &value);

private:
    QString m_file;
    QString m_error;
};
