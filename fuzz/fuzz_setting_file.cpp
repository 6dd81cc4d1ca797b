// Setting-file bytes from the fuzzer, opened into one long-lived settings
// object the way the main window opens a dropped or handed-over file: the
// read-only check first, then the clearing and the load. Whatever the
// bytes, nothing may crash or hang; the check must answer as the load does
// and change nothing, and a file the load accepts must leave a
// configuration the writer saves and the reader takes back (a refusal of
// the program's own file is a finding).
//
// The data folder is a private temporary one holding a small definition
// library (one model of the shipped data set in each library), so slot
// changes read real definitions without making each run slow. The seeds
// (fuzz/corpus/make_setting_file_corpus.py) include the largest files a
// user can make, so inputs of that size are explored from the start.
#include "FuzzDataFolder.h"
#include "model/clsCommonData.h"

#include "library/mdlGlobals.h"
#include "platform/UserFolders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString gRoot;
QString gInput;
QString gSaved;
QString gProgramIni;
std::unique_ptr<clsCommonData> gData;
quint64 gRun = 0;

// The private home goes with the process: every run makes a new one.
void removeHome() { QDir(gRoot).removeRecursively(); }

void setUp()
{
    const QString root = fuzzsupport::makeDataHome(
        "fuzz_setting_file", {"Data/01_DigitalController/01_VC31.csv", "Data/99_Other/04_SAMPLE-6GROUP.csv",
                              "Data_c/01_Controller/01_VC31.csv"});
    gRoot = root;
    std::atexit(removeHome);
    QDir().mkpath(root + QStringLiteral("/in"));
    // One name for every input: the INI layer keeps the parsed files it
    // met, and a new name per input would make that grow without end.
    gInput = root + QStringLiteral("/in/input.k4S");
    gSaved = root + QStringLiteral("/in/saved.k4S");
    gProgramIni = UserFolders::userDataFolder() + u'/' + programName() + QStringLiteral(".ini");
    // No Log folder: the program log writes nothing, and every slot lookup
    // would write a record.
    gData = std::make_unique<clsCommonData>();
}

// Replaces the input file's bytes. The INI layer knows a file again by its
// inode, size and times; two inputs of one size written within one clock
// tick would look alike, so each gets a modification time of its own.
bool writeInput(const uint8_t *data, size_t size)
{
    const QByteArray name = QFile::encodeName(gInput);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(++gRun), 0}};
    const bool ok = done == size && ::futimens(fd, times) == 0;
    ::close(fd);
    return ok;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_setting_file";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (!gData)
        setUp();
    if (!writeInput(data, size))
        return 0;

    // The check before the clearing only reads.
    const qint32 kinds[2] = {gTrigRegKind, gDataRegKind};
    const QByteArray before = bytesOf(gInput);
    const QByteArray iniBefore = bytesOf(gProgramIni);
    const bool checked = gData->checkLoad(gInput);
    if (gTrigRegKind != kinds[0] || gDataRegKind != kinds[1] || bytesOf(gInput) != before
        || bytesOf(gProgramIni) != iniBefore)
        std::abort();

    gData->ClearData();
    const bool accepted = gData->load(gInput);
    if (accepted != checked)
        std::abort();
    if (!accepted)
        return 0;

    if (!gData->save(gSaved) || !gData->load(gSaved))
        std::abort();
    return 0;
}
