#include "PrivateProfile.h"

#include "Codepage.h"
#include "TrimText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct PrivateProfile::Document {
    struct Line {
        QByteArray raw;      // without its line end
        qsizetype eq = -1;   // offset of the first "=", or -1
    };

    struct Section {
        bool hasHeader = false;
        QByteArray header;            // the "[name]" line as it stands
        std::vector<Line> lines;
        QHash<QString, int> keys;     // folded key → first line holding it
    };

    std::vector<Section> sections{Section{}}; // [0]: lines before the first header
    QHash<QString, int> index;                // folded name → first section
    bool bom = false;                         // the file began with a UTF-8 byte-order mark
};

namespace {

using Document = PrivateProfile::Document;
using Line = Document::Line;
using Section = Document::Section;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// cp932 lead bytes: the byte after one of these belongs to the same
// character and may look like "[" or "]" (0x5B, 0x5D).

// The form a name is compared in. Names pass through the code page first,
// so a character cp932 lacks ("?" on disk) still finds the line written for
// it instead of adding a new one on every write.
QString foldName(const QByteArray &encoded) { return Codepage::fromAnsi(encoded).toCaseFolded(); }

// The same for a name as a caller gives it, trimmed. ASCII passes through
// the code page unchanged, so it is folded directly: most look-ups of a
// setting file are ASCII names, thousands of them per file.
QString foldName(const QString &name)
{
    const QString t = TrimText::blanks(name);
    for (QChar c : t)
        if (c.unicode() >= 0x80)
            return foldName(Codepage::toAnsi(t));
    return t.toCaseFolded();
}

// Position of the closing "]" of a header line, or -1: the last "]" that is
// not the second byte of a double-byte character.
qsizetype closingBracket(const QByteArray &b, qsizetype from)
{
    qsizetype found = -1;
    for (qsizetype i = from; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b.at(i));
        if (Codepage::isLeadByte(c))
            ++i;
        else if (c == ']')
            found = i;
    }
    return found;
}

void addLine(Document &d, QByteArray raw)
{
    qsizetype start = 0;
    while (start < raw.size() && isBlank(raw.at(start)))
        ++start;
    if (start < raw.size() && raw.at(start) == '[') {
        const qsizetype close = closingBracket(raw, start + 1);
        if (close > 0) {
            Section s;
            s.hasHeader = true;
            s.header = raw;
            const QString name = foldName(TrimText::blanks(raw.mid(start + 1, close - start - 1)));
            d.sections.push_back(std::move(s));
            if (!d.index.contains(name))
                d.index.insert(name, int(d.sections.size() - 1));
            return;
        }
    }
    Section &cur = d.sections.back();
    Line line{std::move(raw), -1};
    if (start < line.raw.size() && line.raw.at(start) != ';' && cur.hasHeader) {
        line.eq = line.raw.indexOf('=', start);
        const QByteArray key =
            TrimText::blanks(line.eq < 0 ? line.raw.mid(start) : line.raw.mid(start, line.eq - start));
        const QString folded = foldName(key);
        if (!cur.keys.contains(folded))
            cur.keys.insert(folded, int(cur.lines.size()));
    }
    cur.lines.push_back(std::move(line));
}

// Lines end in LF, CR LF or a lone CR; a run of CRs before the LF (CR CR
// LF, as some editors and transfers leave it) is one line end, so no value
// keeps a CR. A UTF-8 byte-order mark before the first line is kept aside:
// read as text it would hide the first section's header.
Document parse(const QByteArray &data)
{
    Document d;
    const char *p = data.constData();
    const char *end = p + data.size();
    if (data.startsWith("\xEF\xBB\xBF")) {
        d.bom = true;
        p += 3;
    }
    while (p < end) {
        const char *lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        addLine(d, QByteArray(p, lineEnd - p));
        p = lineEnd;
        while (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return d;
}

QByteArray serialise(const Document &d)
{
    qsizetype total = 0;
    for (const Section &s : d.sections) {
        if (s.hasHeader)
            total += s.header.size() + 2;
        for (const Line &l : s.lines)
            total += l.raw.size() + 2;
    }
    QByteArray out;
    out.reserve(total + 3);
    if (d.bom)
        out.append("\xEF\xBB\xBF", 3);
    for (const Section &s : d.sections) {
        if (s.hasHeader)
            out.append(s.header).append("\r\n", 2);
        for (const Line &l : s.lines)
            out.append(l.raw).append("\r\n", 2);
    }
    return out;
}

const Line *findKey(const Document &d, const QString &section, const QString &key, const Section **sec = nullptr)
{
    const auto s = d.index.constFind(foldName(section));
    if (s == d.index.constEnd())
        return nullptr;
    const Section &found = d.sections[size_t(*s)];
    if (sec)
        *sec = &found;
    const auto k = found.keys.constFind(foldName(key));
    return k == found.keys.constEnd() ? nullptr : &found.lines[size_t(*k)];
}

QByteArray valueOf(const Line &l) { return l.eq < 0 ? QByteArray() : TrimText::blanks(l.raw.mid(l.eq + 1)); }

// The names of one write as stored and as compared.
struct Names {
    QByteArray section, key;
    QString sectionFold, keyFold;
};

// The entries' names and stored values. A run of entries in one section
// (the usual order) encodes and folds its section name once.
void prepare(const QList<PrivateProfile::Entry> &entries, std::vector<Names> &names, std::vector<QByteArray> &values)
{
    names.reserve(size_t(entries.size()));
    values.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PrivateProfile::Entry &e = entries.at(i);
        Names n;
        if (i > 0 && e.section == entries.at(i - 1).section) {
            n.section = names.back().section;
            n.sectionFold = names.back().sectionFold;
        } else {
            n.section = Codepage::toAnsi(TrimText::blanks(e.section));
            n.sectionFold = foldName(e.section);
        }
        n.key = Codepage::toAnsi(TrimText::blanks(e.key));
        n.keyFold = foldName(e.key);
        names.push_back(std::move(n));
        values.push_back(Codepage::toAnsi(PrivateProfile::storedForm(e.value)));
    }
}

// False when a read would already give the value: the write would change
// nothing.
bool differs(const Document &d, const Names &n, const QByteArray &value)
{
    const auto s = d.index.constFind(n.sectionFold);
    if (s == d.index.constEnd())
        return true;
    const Section &sec = d.sections[size_t(*s)];
    const auto k = sec.keys.constFind(n.keyFold);
    return k == sec.keys.constEnd() || valueOf(sec.lines[size_t(*k)]) != TrimText::blanks(value);
}

// Applies one write; false when a read would already give the value.
bool apply(Document &d, const Names &n, const QByteArray &value)
{
    Line fresh{n.key + '=' + value, n.key.size()};

    const auto s = d.index.constFind(n.sectionFold);
    if (s == d.index.constEnd()) {
        Section added;
        added.hasHeader = true;
        added.header = '[' + n.section + ']';
        added.keys.insert(n.keyFold, 0);
        added.lines.push_back(std::move(fresh));
        d.sections.push_back(std::move(added));
        d.index.insert(n.sectionFold, int(d.sections.size() - 1));
        return true;
    }
    Section &sec = d.sections[size_t(*s)];
    const auto k = sec.keys.constFind(n.keyFold);
    if (k != sec.keys.constEnd()) {
        Line &l = sec.lines[size_t(*k)];
        if (valueOf(l) == TrimText::blanks(value))
            return false;
        const QByteArray head = l.eq < 0 ? l.raw : l.raw.left(l.eq);
        l.raw = head + '=' + value;
        l.eq = head.size();
        return true;
    }
    // After the last line that is not blank, so the blank lines that part
    // this section from the next stay where they are.
    size_t at = sec.lines.size();
    while (at > 0 && TrimText::blanks(sec.lines[at - 1].raw).isEmpty())
        --at;
    sec.lines.insert(sec.lines.begin() + qsizetype(at), std::move(fresh));
    sec.keys.insert(n.keyFold, int(at)); // only blank lines moved: no key index shifts
    return true;
}

QString refusal(const PrivateProfile::Entry &e)
{
    const auto hasBreak = [](const QString &s) {
        return s.contains(QChar(0)) || s.contains(u'\r') || s.contains(u'\n');
    };
    if (hasBreak(e.section))
        return QStringLiteral("section name holds a line break or NUL: refused");
    if (e.section.contains(u']'))
        return QStringLiteral("section name holds \"]\": refused");
    if (hasBreak(e.key))
        return QStringLiteral("key holds a line break or NUL: refused");
    const QString key = TrimText::blanks(e.key);
    if (key.contains(u'='))
        return QStringLiteral("key holds \"=\": refused");
    if (key.startsWith(u';') || key.startsWith(u'['))
        return QStringLiteral("key starts with \";\" or \"[\": refused");
    if (e.value.contains(QChar(0)))
        return QStringLiteral("value holds NUL: refused");
    return {};
}

// ---- parsed files, shared by every caller in the process -------------------

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    explicit Stamp(const struct stat &st)
        : dev(st.st_dev), ino(st.st_ino), size(st.st_size), mtime(st.st_mtim), ctime(st.st_ctim) {}
    bool operator==(const Stamp &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
            && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Cached {
    Stamp stamp;
    std::shared_ptr<const Document> doc;
};

QMutex &cacheMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, Cached> &cache()
{
    static QHash<QString, Cached> c;
    return c;
}

// Keeps the cache small: a run touches a handful of files, but a user may
// open many setting files one after another.
constexpr qsizetype kMaxCached = 32;

void remember(const QString &path, const Stamp &stamp, std::shared_ptr<const Document> doc)
{
    QMutexLocker lock(&cacheMutex());
    auto &c = cache();
    if (c.size() >= kMaxCached && !c.contains(path))
        c.clear();
    c.insert(path, Cached{stamp, std::move(doc)});
}

QString describe(const QString &what, const QString &path, int err)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err)));
}

// The parsed file; nullptr (and no error) when the file does not exist.
std::shared_ptr<const Document> load(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return nullptr;
        *error = describe(QStringLiteral("cannot read"), path, errno);
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = describe(QStringLiteral("cannot read"), path, EISDIR);
        return nullptr;
    }
    {
        QMutexLocker lock(&cacheMutex());
        const auto it = cache().constFind(path);
        if (it != cache().constEnd() && it->stamp == Stamp(st))
            return it->doc;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return nullptr;
        *error = describe(QStringLiteral("cannot read"), path, errno);
        return nullptr;
    }
    // The stamp of what is actually read: a rename by another writer after
    // the stat above cannot pair old contents with a new stamp.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        *error = describe(QStringLiteral("cannot read"), path, err);
        return nullptr;
    }
    QByteArray data;
    data.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    for (;;) {
        if (got == data.size())
            data.resize(data.size() + 4096);
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            *error = describe(QStringLiteral("cannot read"), path, err);
            return nullptr;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    data.truncate(got);
    auto doc = std::make_shared<const Document>(parse(data));
    remember(path, Stamp(st), doc);
    return doc;
}

QString absolute(const QString &file)
{
    return file.startsWith(u'/') ? file : QFileInfo(file).absoluteFilePath();
}

// Holds an exclusive flock on the folder of the file for its lifetime. The
// folder, not a side file: a lock file would be left beside every setting
// file the user saves, and the folder must exist for the write anyway.
class FolderLock
{
public:
    explicit FolderLock(const QString &file)
    {
        const QString dir = QFileInfo(file).absolutePath();
        m_fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) {
            m_error = describe(QStringLiteral("cannot write"), file, errno);
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = describe(QStringLiteral("cannot lock the folder of"), file, errno);
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool locked() const { return m_fd >= 0; }
    QString error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

void setError(QString *out, const QString &text)
{
    if (out)
        *out = text;
}

// Replaces the file with doc; the caller holds the folder lock. Normally a
// temp file beside it, renamed over it, so no reader sees half a file. In a
// folder the user may not create files in, the temp file cannot be made:
// then the file is rewritten in place, which the lock still keeps from other
// writers (a reader in another process may then see a half-written file
// for that moment, which beats a file that can never be saved again).
bool store(const QString &path, Document &&doc, QString *error)
{
    const QByteArray bytes = serialise(doc);
    QSaveFile out(path);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
        return false;
    }
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        remember(path, Stamp(st), std::make_shared<const Document>(std::move(doc)));
    return true;
}

} // namespace

PrivateProfile::Snapshot PrivateProfile::snapshot(const QString &file)
{
    Snapshot s;
    s.m_doc = load(absolute(file), &s.m_error);
    return s;
}

std::optional<QString> PrivateProfile::readString(const QString &file, const QString &section, const QString &key,
                                                  QString *error)
{
    const Snapshot s = snapshot(file);
    setError(error, s.error());
    return s.readString(section, key);
}

QStringList PrivateProfile::readSection(const QString &file, const QString &section, QString *error)
{
    const Snapshot s = snapshot(file);
    setError(error, s.error());
    return s.readSection(section);
}

std::optional<QString> PrivateProfile::Snapshot::readString(const QString &section, const QString &key) const
{
    if (!m_doc)
        return std::nullopt;
    const Line *l = findKey(*m_doc, section, key);
    if (!l)
        return std::nullopt;
    return Codepage::fromAnsi(valueOf(*l));
}

std::optional<QString> PrivateProfile::Snapshot::readString(const QString &section, const QString &key,
                                                            const QString &candidate, bool &candidateChanges) const
{
    const Line *l = m_doc ? findKey(*m_doc, section, key) : nullptr;
    if (!l) {
        candidateChanges = true;
        return std::nullopt;
    }
    const QByteArray stored = valueOf(*l);
    candidateChanges = stored != TrimText::blanks(Codepage::toAnsi(storedForm(candidate)));
    return Codepage::fromAnsi(stored);
}

bool PrivateProfile::Snapshot::hasSectionLines(const QString &section) const
{
    if (!m_doc)
        return false;
    const auto s = m_doc->index.constFind(foldName(section));
    if (s == m_doc->index.constEnd())
        return false;
    for (const Line &l : m_doc->sections[size_t(*s)].lines) {
        const QByteArray t = TrimText::blanks(l.raw);
        if (!t.isEmpty() && !t.startsWith(';'))
            return true;
    }
    return false;
}

QStringList PrivateProfile::Snapshot::readSection(const QString &section) const
{
    QStringList out;
    if (!m_doc)
        return out;
    const auto s = m_doc->index.constFind(foldName(section));
    if (s == m_doc->index.constEnd())
        return out;
    for (const Line &l : m_doc->sections[size_t(*s)].lines) {
        const QByteArray t = TrimText::blanks(l.raw);
        if (t.isEmpty() || t.startsWith(';'))
            continue;
        if (l.eq < 0)
            out << Codepage::fromAnsi(t);
        else
            out << Codepage::fromAnsi(TrimText::blanks(l.raw.left(l.eq)) + '=' + valueOf(l));
    }
    return out;
}

bool PrivateProfile::writeString(const QString &file, const QString &section, const QString &key,
                                 const QString &value, QString *error)
{
    return writeStrings(file, {Entry{section, key, value}}, error);
}

namespace {

// The writes of entries, in order, under the folder lock, applied only when
// `wanted` (when given) says yes to the file as it is under that lock.
bool writeUnderLock(const QString &file, const QList<PrivateProfile::Entry> &entries,
                    const std::function<bool(const Document &)> &wanted, QString *error)
{
    setError(error, QString());
    for (const PrivateProfile::Entry &e : entries) {
        const QString why = refusal(e);
        if (!why.isEmpty()) {
            setError(error, QStringLiteral("%1 [%2] %3: %4").arg(file, e.section, e.key, why));
            return false;
        }
    }
    const QString path = absolute(file);
    FolderLock lock(path);
    if (!lock.locked()) {
        setError(error, lock.error());
        return false;
    }
    QString err;
    const auto current = load(path, &err);
    if (!err.isEmpty()) {
        setError(error, err);
        return false;
    }
    const Document none;
    const Document &now = current ? *current : none;
    if (wanted && !wanted(now))
        return true;
    std::vector<Names> names;
    std::vector<QByteArray> values;
    prepare(entries, names, values);
    // Entries that change nothing leave the file as it is for the next, so
    // the file is copied only from the first entry that changes it: a
    // reader that adds a setting file's missing keys mostly finds none.
    size_t first = 0;
    while (first < names.size() && !differs(now, names[first], values[first]))
        ++first;
    if (first == names.size())
        return true;
    Document doc = now;
    for (size_t i = first; i < names.size(); ++i)
        apply(doc, names[i], values[i]);

    return store(path, std::move(doc), error);
}

} // namespace

bool PrivateProfile::writeStrings(const QString &file, const QList<Entry> &entries, QString *error)
{
    return writeUnderLock(file, entries, {}, error);
}

bool PrivateProfile::replaceString(const QString &file, const QString &section, const QString &key,
                                   const QString &expected, const QString &value, bool *replaced, QString *error)
{
    bool matched = false;
    const QByteArray want = TrimText::blanks(Codepage::toAnsi(storedForm(expected)));
    const bool ok = writeUnderLock(file, {Entry{section, key, value}}, [&](const Document &now) {
        const Line *l = findKey(now, section, key);
        matched = (l ? valueOf(*l) : QByteArray()) == want;
        return matched;
    }, error);
    if (replaced)
        *replaced = ok && matched;
    return ok;
}

QString PrivateProfile::storedForm(const QString &value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QLatin1String("vbCrLf");
            if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<QString> PrivateProfile::readString(const QString &section, const QString &key)
{
    return readString(m_file, section, key, &m_error);
}

bool PrivateProfile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings(m_file, {Entry{section, key, value}}, &m_error);
}

bool PrivateProfile::writeStrings(const QList<Entry> &entries) { return writeStrings(m_file, entries, &m_error); }

bool PrivateProfile::replaceString(const QString &section, const QString &key, const QString &expected,
                                   const QString &value, bool *replaced)
{
    return replaceString(m_file, section, key, expected, value, replaced, &m_error);
}
