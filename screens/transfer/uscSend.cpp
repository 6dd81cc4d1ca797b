#include "uscSend.h"

#include "TransferParts.h"

#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/mdlMainLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// F7 sends again here; it raises no step code.
constexpr int kResendKey = 7;

} // namespace

uscSend::uscSend(QWidget *parent)
    : TransferScreen(QStringLiteral("uscSend"),
                     {{StepCode::Back, "F6  戻る", 15300 - 6500},
                      {kResendKey, "F7  再送信", 15300 - 2600},
                      {StepCode::Exit, "F10 終了", 15300 - 1300}},
                     QStringLiteral("設定送信"), parent)
{
}

uscSend::~uscSend() = default;

QString uscSend::StepName() const { return gLib().tranStr(QStringLiteral("SendCompleteScr")); }

void uscSend::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    mdlMain::arrangeButtonsEx(lHeight, lWidth, controls());
    TransferParts::layoutStack(lHeight, lWidth, Command1.value(StepCode::Exit), Label2, ProgressBar1, Text1);
}

void uscSend::Command1_Click(int index)
{
    if (index == kResendKey) {
        TransData();
        return;
    }
    emit ToNextPage(index);
}

void uscSend::TransData()
{
    if (bTransfering || !m_DevData || !mComm)
        return;
    const clsCommonData &d = *m_DevData;

    beginRun(QStringLiteral("SettingNow"));
    // One step per frame of a Simple R/W send, whatever the mode.
    TransferParts::setProgressMax(ProgressBar1, gLib().ToLong(d.DeviceCount(), 0) + 5 + 2 * d.lMaxRWRegista);
    TransferParts::setProgressValue(ProgressBar1, 0);

    const bool success = runPlan(TransferPlan::send(), QStringLiteral("SettingNow"));
    if (!success)
        gLog().putLog(QStringLiteral("ErrorCode") + failCode, 3);

    releaseKeys();
    if (success)
        Label2->setText(gLib().tranStr(QStringLiteral("SettingSuccess")));
    else
        Label2->setText(failureText(QStringLiteral("SettingError"), gLib().tranStr(sCmdName)));
    endRun();
}

void uscSend::EnableStepButtons(bool bEnable)
{
    // Withdrawn means disabled as well as hidden: the layout shows the key
    // again on a resize, and a function key presses only an enabled one.
    QPushButton *b = Command1.value(kResendKey);
    b->setEnabled(bEnable);
    b->setVisible(bEnable);
}
