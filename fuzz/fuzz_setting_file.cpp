// Setting-file bytes from the fuzzer, read into one long-lived settings
// object, as a user opens one file after another. Whatever the bytes, the
// reader must not crash or hang; a file it accepts must leave a
// configuration the writer saves and the reader takes back (a refusal of
// the program's own file is a finding).
//
// The data folder is a private temporary one holding a small definition
// library (one model of the shipped data set in each library), so slot
// changes read real definitions without making each run slow.
#include "FuzzDataFolder.h"
#include "model/clsCommonData.h"

#include "library/mdlGlobals.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QString gRoot;
std::unique_ptr<clsCommonData> gData;
quint64 gRun = 0;

void setUp()
{
    gRoot = fuzzsupport::makeDataHome("fuzz_setting_file",
                                      {"Data/01_DigitalController/01_VC31.csv", "Data/99_Other/04_SAMPLE-6GROUP.csv",
                                       "Data_c/01_Controller/01_VC31.csv"});
    QDir().mkpath(gRoot + QStringLiteral("/in"));
    // No Log folder: the program log writes nothing, and every slot lookup
    // would write a record.
    gData = std::make_unique<clsCommonData>();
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

    // A fresh name per input: the INI layer keeps parsed files per path.
    const QString in = gRoot + QStringLiteral("/in/%1.k4S").arg(++gRun);
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        if (size)
            f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const bool accepted = gData->load(in);
    QFile::remove(in);
    if (!accepted)
        return 0;

    const QString out = gRoot + QStringLiteral("/in/%1-saved.k4S").arg(gRun);
    if (!gData->save(out) || !gData->load(out))
        std::abort();
    QFile::remove(out);
    return 0;
}
