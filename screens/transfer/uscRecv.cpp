#include "uscRecv.h"

#include "TransferParts.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "link/frmComm.h"
#include "model/clsCommonData.h"
#include "shell/contract/mdlMainLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) { return twips / kTwipsPerPixel; }
int tw(int pixels) { return pixels * kTwipsPerPixel; }

// A reply checker of the settings object, as the read-back calls it: true
// when the reply was taken.
using Checker = std::function<bool(clsCommonData &, const QByteArray &)>;

bool isTrue(const QString &s) { return s == QLatin1String("True"); }

const Checker kConnect = [](clsCommonData &d, const QByteArray &r) { return d.CheckConnectResp(r); };
const Checker kMode = [](clsCommonData &d, const QByteArray &r) { return d.CheckSetModeResp(r); };
const Checker kCommon = [](clsCommonData &d, const QByteArray &r) { return isTrue(d.CheckCommonResp(r)); };
const Checker kDevice = [](clsCommonData &d, const QByteArray &r) { return d.CheckDeviceResp(r); };
const Checker kSimple = [](clsCommonData &d, const QByteArray &r) { return isTrue(d.CheckSimpleResp(r)); };
const Checker kProCon = [](clsCommonData &d, const QByteArray &r) { return isTrue(d.CheckProConResp(r)); };
const Checker kCompCode = [](clsCommonData &d, const QByteArray &r) { return isTrue(d.CheckCompCodeResp(r)); };

} // namespace

uscRecv::uscRecv(QWidget *parent)
    : TransferScreen(QStringLiteral("uscRecv"),
                     {{1, "F1  再受信", 15300 - 6500 + 1300}, {6, "F6  戻る", 15300 - 6500},
                      {7, "F7  次へ", 15300 - 2600}, {10, "F10 終了", 15300 - 1300}},
                     QStringLiteral("設定読み出し"), parent)
{
    setFunctionKey(1, Command1.value(1));
}

uscRecv::~uscRecv() = default;

QString uscRecv::StepName() const { return gLib().tranStr(QStringLiteral("RecvDataScr")); }

void uscRecv::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    // The button row first: the read-again key and the stack follow it.
    mdlMain::arrangeButtonsEx(lHeight, lWidth, controls());
    QPushButton *back = Command1.value(6);
    const QRect b = back->geometry();
    Command1.value(1)->setGeometry(px(tw(b.x()) + tw(b.width()) + 100), b.y(), b.width(), b.height());
    TransferParts::layoutStack(lHeight, lWidth, Command1.value(10), Label2, ProgressBar1, Text1);
}

void uscRecv::Command1_Click(int index)
{
    if (index == 1) {
        TransData();
        return;
    }
    emit ToNextPage(index);
}

void uscRecv::TransData()
{
    if (bTransfering || !m_DevData || !mComm)
        return;
    clsCommonData &target = *m_DevData;
    bool success = false;

    beginRun(QStringLiteral("ReadNow"));
    sErr.clear();

    mComm->OpenComm(mComm->mlCommPort);

    TransferParts::setProgressMax(ProgressBar1, gLib().ToLong(target.DeviceCount(), 0) + 5);
    TransferParts::setProgressValue(ProgressBar1, 0);

    // The replies go into a scratch object first; the register kinds are
    // program-wide, so they are kept aside as well.
    const qint32 trigKind = gTrigRegKind;
    const qint32 dataKind = gDataRegKind;
    auto scratch = std::make_unique<clsCommonData>();
    clsCommonData &d = *scratch;
    d.lMaxRWRegista = target.lMaxRWRegista;
    std::vector<std::pair<const Checker *, QByteArray>> taken;
    qint32 listPos = 0;

    const bool check = !gNoCheck;
    // One exchange and its reply's checker; false ends the run.
    auto step = [&](const QByteArray &frame, bool bcc, const Checker &checker, bool normalize) {
        if (!TranMsg(frame, bcc))
            return false;
        QByteArray reply = mComm->Buffer();
        if (normalize)
            reply = NormalizeResp(reply);
        if (!checker(d, reply)) {
            // A rejected connect reply carries no error code of its own.
            if (&checker != &kConnect)
                sErr = QStringLiteral("Error") + d.sLastErrorCode;
            return false;
        }
        taken.emplace_back(&checker, reply);
        return true;
    };
    auto run = [&]() -> bool {
        if (!step(d.MakeCMDConnect(), false, kConnect, false))
            return false;
        if (!step(d.MakeSetModeRead(), check, kMode, true))
            return false;
        if (!step(d.MakeCMDCommonRead(), check, kCommon, false))
            return false;
        const qint32 mode = d.DeviceMode();
        const qint32 count = gLib().ToLong(d.DeviceCount(), 0);
        const qint32 listLength = d.lMaxRWRegista;
        TransferParts::setProgressMax(ProgressBar1, count + 5 + (mode == 1 ? 2 * listLength : 0));
        for (qint32 i = 1; i <= count; ++i)
            if (!step(d.MakeCMDDeviceRead(i), check, kDevice, true))
                return false;
        if (mode == 1) {
            for (listPos = 1; listPos <= listLength; ++listPos)
                if (!step(d.MakeCMDSimpleRead(0, listPos), check, kSimple, false))
                    return false;
            for (listPos = 1; listPos <= listLength; ++listPos)
                if (!step(d.MakeCMDSimpleRead(1, listPos), check, kSimple, false))
                    return false;
            if (!step(d.MakeCMDProConRead(), check, kProCon, true))
                return false;
            if (!step(d.MakeCMDCompCodeRead(), check, kCompCode, false))
                return false;
        }
        return TranMsg(d.MakeCMDDisConnect(), false);
    };
    success = run();

    if (success) {
        // Every reply passed: the same replies, in the same order, fill the
        // program's settings object. They are parsed against the same
        // library, so each is taken again.
        for (const auto &[checker, reply] : taken) {
            if (!(*checker)(target, reply)) {
                success = false;
                sErr = QStringLiteral("Error") + target.sLastErrorCode;
                break;
            }
        }
    }
    if (!success) {
        gTrigRegKind = trigKind;
        gDataRegKind = dataKind;
    }

    releaseKeys();
    if (success) {
        Label2->setText(gLib().tranStr(QStringLiteral("ReadSuccess")));
    } else {
        QString name = gLib().tranStr(sCmdName);
        const qint32 code = sCmdName.right(2).toInt();
        if (code == 41 || code == 42)
            name += QString::number(listPos - 1);
        Label2->setText(gLib().tranStr(QStringLiteral("ReadError")) + u'(' + name + u'/' + gLib().tranStr(sErr)
                        + u')');
        Command1.value(7)->setEnabled(false);
    }
    endRun();
}

bool uscRecv::TranMsg(const QByteArray &strSend, bool BCCCheck)
{
    announceFrame(strSend, QStringLiteral("ReadingNow"));
    const bool ok = mComm->Send(strSend, BCCCheck);
    if (!ok)
        sErr = QStringLiteral("Error") + QString::number(mComm->lLastErrCode);
    LogRecvLine(mComm->Buffer());
    return ok;
}

QByteArray uscRecv::NormalizeResp(const QByteArray &reply) const
{
    if (!gNoCheck)
        return reply;
    QByteArray out = reply;
    for (char &c : out)
        if (c == '\0' || c == '\x03' || c == '\r')
            c = ',';
    return out;
}

void uscRecv::EnableStepButtons(bool bEnable)
{
    // Withdrawn means disabled as well as hidden: the layout shows the next
    // key again on a resize, and a function key presses only an enabled one.
    for (int index : {1, 7}) {
        QPushButton *b = Command1.value(index);
        b->setEnabled(bEnable);
        b->setVisible(bEnable);
    }
}
