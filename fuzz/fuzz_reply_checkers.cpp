// Device replies from the fuzzer, handed to the reply checkers of one
// long-lived settings object as a read-back would. The first byte chooses
// the checker; the rest is the reply. Whatever the bytes, a checker must not
// crash, and afterwards the settings must still be ones the program can
// hold: a mode, maker, count, register kinds and device numbers in range,
// and every builder able to make its frame from them. Anything else is a
// finding.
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

std::unique_ptr<clsCommonData> gData;

// A private data folder with a small library (two categories, three
// models, several types each) and the dictionary of one model.
void setUp()
{
    fuzzsupport::makeDataHome("fuzz_reply_checkers",
                              {"Data/01_DigitalController/01_VC31.csv", "Data/01_DigitalController/02_VC33.csv",
                               "Data/99_Other/04_SAMPLE-6GROUP.csv", "Data_c/01_Controller/01_VC31.csv",
                               "Data_ref/01_DigitalController/01_VC31.csv"});
    gData = std::make_unique<clsCommonData>();
    gData->RefDic().makeRefDictrionary();
    gData->setDeviceCount(QStringLiteral("3"));
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_reply_checkers";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (!gData)
        setUp();
    if (!data || size < 1)
        return 0;

    clsCommonData &d = *gData;
    const QByteArray reply(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    switch (data[0] % 7) {
    case 0:
        d.CheckConnectResp(reply);
        break;
    case 1:
        d.CheckSetModeResp(reply);
        break;
    case 2:
        d.CheckCommonResp(reply);
        break;
    case 3:
        d.CheckSimpleResp(reply);
        break;
    case 4:
        d.CheckProConResp(reply);
        break;
    case 5:
        d.CheckCompCodeResp(reply);
        break;
    default:
        d.CheckDeviceResp(reply);
        break;
    }

    const qint32 count = d.DeviceCount().toInt();
    check(count >= 1 && count <= clsCommonData::kMaxDevice);
    check(d.DeviceMode() >= 0 && d.DeviceMode() <= 2);
    check(d.PLC >= 0 && d.PLC <= 2);
    check((gTrigRegKind == 0 || gTrigRegKind == 1) && (gDataRegKind == 0 || gDataRegKind == 1));
    check(d.lMaxRWRegista == clsCommonData::kMaxRWEntry);
    for (qint32 i = 1; i <= clsCommonData::kMaxRWEntry; ++i) {
        check(d.GetWData(i)->DevNo >= 0 && d.GetWData(i)->DevNo <= clsCommonData::kMaxDevice);
        check(d.GetRData(i)->DevNo >= 0 && d.GetRData(i)->DevNo <= clsCommonData::kMaxDevice);
    }
    check(!d.MakeCMDCommonWrite().isEmpty() && !d.MakeSetModeWrite().isEmpty());
    for (qint32 i = 1; i <= count; ++i)
        check(!d.MakeCMDDeviceWrite(i).isEmpty() && !d.MakeCMDDeviceRead(i).isEmpty());
    check(!d.MakeCMDSimple(0, 1).isEmpty() && !d.MakeCMDSimple(1, 200).isEmpty());
    d.KV4Version();
    d.KV4Revision();
    return 0;
}
