// INI and language-file bytes from the fuzzer, read and written the way the
// program does it: through the INI layer, through clsINI and through the
// translation lookup. Whatever the bytes, nothing may crash or hang, and
// the promises of the headers must hold:
//   - a value that was written reads back as written (through the code
//     page, without surrounding blanks, line breaks as "vbCrLf");
//   - a write changes one line, or adds one key line to its section, or
//     adds one section at the end; no other line of the file changes;
//   - a translated text, once looked up, reads the same every time.
//
// The input is the file, optionally followed by "\xFF\xFE" and the write to
// try: section, key and value parted by "\x01".
#include "FuzzDataFolder.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/PrivateProfile.h"
#include "platform/TrimText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString gRoot;
QString gIni;
QString gLang;

void setUp()
{
    gRoot = fuzzsupport::makeDataHome("fuzz_ini", {});
    const QString data = gRoot + QStringLiteral("/share/Tarnix");
    QDir().mkpath(data + QStringLiteral("/Lang"));
    gIni = data + QStringLiteral("/fuzz.ini");
    gLang = data + QStringLiteral("/Lang/JP.txt");
}

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

// Replaced by rename, as every writer of the program does: a file changed
// in place within one clock tick at the same size could look unchanged to
// the INI layer's parse cache.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file as the INI layer parts them: a leading byte-order
// mark aside, LF, CR LF, lone CR and runs of CR before LF all end a line.
QList<QByteArray> linesOf(QByteArray b)
{
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QList<QByteArray> out;
    qsizetype i = 0;
    while (i < b.size()) {
        qsizetype e = i;
        while (e < b.size() && b.at(e) != '\n' && b.at(e) != '\r')
            ++e;
        out << b.mid(i, e - i);
        i = e;
        while (i < b.size() && b.at(i) == '\r')
            ++i;
        if (i < b.size() && b.at(i) == '\n')
            ++i;
    }
    return out;
}

// One line changed, one key line added, or one section (header and key)
// added at the end: nothing else of the file may differ.
void checkOneLineChanged(const QList<QByteArray> &before, const QList<QByteArray> &after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const qsizetype removed = before.size() - head - tail;
    const qsizetype added = after.size() - head - tail;
    const bool changedOne = removed == 1 && added == 1;
    const bool addedKey = removed == 0 && added == 1;
    const bool addedSection = removed == 0 && added == 2 && after[head].trimmed().startsWith('[');
    if (!(removed == 0 && added == 0) && !changedOne && !addedKey && !addedSection)
        finding("a write changed more than its own line");
}

void tryWrite(const QString &section, const QString &key, const QString &value)
{
    const QByteArray before = readFile(gIni);
    PrivateProfile ini(gIni);
    const bool ok = ini.writeString(section, key, value);
    const QByteArray after = readFile(gIni);
    if (!ok) {
        if (ini.errorString().isEmpty())
            finding("a failed write gave no reason");
        if (after != before)
            finding("a refused write changed the file");
        return;
    }
    checkOneLineChanged(linesOf(before), linesOf(after));
    const QString expected = TrimText::blanks(Codepage::fromAnsi(Codepage::toAnsi(PrivateProfile::storedForm(value))));
    if (PrivateProfile::readString(gIni, section, key) != expected)
        finding("a written value did not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_ini";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (gIni.isEmpty())
        setUp();

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf("\xFF\xFE");
    const QByteArray file = cut < 0 ? input : input.left(cut);
    QString section = QStringLiteral("Language"), key = QStringLiteral("KeyFuzz"), value = QStringLiteral("v");
    if (cut >= 0) {
        const QList<QByteArray> parts = input.mid(cut + 2).split('\x01');
        section = Codepage::fromAnsi(parts.value(0));
        key = Codepage::fromAnsi(parts.value(1));
        value = Codepage::fromAnsi(parts.value(2));
    }

    // The INI layer, straight.
    if (!replaceFile(gIni, file))
        return 0;
    const PrivateProfile::Snapshot snap = PrivateProfile::snapshot(gIni);
    if (snap.readString(section, key) != PrivateProfile::readString(gIni, section, key))
        finding("a snapshot and a read disagree");
    (void)snap.readSection(section);
    tryWrite(section, key, value);

    // clsINI over the same file: a value put reads back through getIniData.
    if (!replaceFile(gIni, file))
        return 0;
    clsINI ini;
    ini.setIniPath(QFileInfo(gIni).absolutePath());
    ini.setIniFileName(QFileInfo(gIni).fileName());
    QStringList lines;
    (void)ini.enumSectionString(section, lines);
    (void)ini.getIniData(section, key, QStringLiteral("d"), true);
    if (ini.putIniData(section, key, value)) {
        const QString stored = PrivateProfile::readString(gIni, section, key).value_or(QStringLiteral("<none>"));
        const QString back = ini.getIniData(section, key, QStringLiteral("<default>"), true);
        // What getIniData adds to a plain read: the default for an empty
        // value, "" for "vbBlank", the cut at BufferSize - 1 bytes.
        if (Codepage::toAnsi(stored).size() < ini.BufferSize() && !stored.isEmpty() && !stored.contains(QChar(0)) &&
            stored != QLatin1String("vbBlank") && back != stored)
            finding("clsINI did not read back what it put");
    }
    (void)ini.clearSection(section);

    // The language file.
    if (!replaceFile(gLang, file))
        return 0;
    const QString text = key.isEmpty() ? QStringLiteral("Device Count") : key;
    // The first lookup may give the text as asked (a missing key), the
    // stored form of it after that: through the code page, trimmed, line
    // breaks as stored. From then on it must not move.
    (void)gLib().tranStr(text);
    const QString second = gLib().tranStr(text);
    if (gLib().tranStr(text) != second)
        finding("a translated text changed between two lookups");
    return 0;
}
