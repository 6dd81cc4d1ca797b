#include "uscRecv.h"

#include "TransferParts.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "model/DeviceMode.h"
#include "platform/Twips.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/mdlMainLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// F1 reads again; it raises no step code.
constexpr int kReadAgainKey = 1;

} // namespace

uscRecv::uscRecv(QWidget *parent)
    : TransferScreen(QStringLiteral("uscRecv"),
                     {{kReadAgainKey, "F1  再受信", 15300 - 6500 + 1300},
                      {StepCode::Back, "F6  戻る", 15300 - 6500},
                      {StepCode::Next, "F7  次へ", 15300 - 2600},
                      {StepCode::Exit, "F10 終了", 15300 - 1300}},
                     QStringLiteral("設定読み出し"), parent)
{
    setFunctionKey(kReadAgainKey, Command1.value(kReadAgainKey));
}

uscRecv::~uscRecv() = default;

QString uscRecv::StepName() const { return gLib().tranStr(QStringLiteral("RecvDataScr")); }

void uscRecv::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    // The button row first: the read-again key and the stack follow it.
    mdlMain::arrangeButtonsEx(lHeight, lWidth, controls());
    QPushButton *back = Command1.value(StepCode::Back);
    const QRect b = back->geometry();
    const int left = Twips::fromPixels(b.x()) + Twips::fromPixels(b.width()) + 100;
    // As wide as the back key, or as its own caption needs.
    QPushButton *again = Command1.value(kReadAgainKey);
    again->setGeometry(Twips::toPixels(left), b.y(), qMax(b.width(), again->sizeHint().width()), b.height());
    TransferParts::layoutStack(lHeight, lWidth, Command1.value(StepCode::Exit), Label2, ProgressBar1, Text1);
}

void uscRecv::Command1_Click(int index)
{
    if (index == kReadAgainKey) {
        TransData();
        return;
    }
    emit ToNextPage(index);
}

void uscRecv::TransData()
{
    if (bTransfering || !m_DevData || !mComm)
        return;
    const clsCommonData &target = *m_DevData;

    beginRun(QStringLiteral("ReadNow"));
    sErr.clear();
    TransferParts::setProgressMax(ProgressBar1, gLib().ToLong(target.DeviceCount(), 0) + 5);
    TransferParts::setProgressValue(ProgressBar1, 0);

    // The count and the mode are known once the common setting has been
    // read; a Simple R/W device has its two lists to read as well.
    auto onPassed = [this](const TransferRunner::Report &r) {
        if (r.step.judge != TransferPlan::Judge::Common || !r.parsed)
            return;
        const qint32 count = gLib().ToLong(r.parsed->DeviceCount(), 0);
        const bool simple = r.parsed->DeviceMode() == DeviceMode::SimpleRW;
        TransferParts::setProgressMax(ProgressBar1, count + 5 + (simple ? 2 * r.parsed->lMaxRWRegista : 0));
    };
    const bool success = runPlan(TransferPlan::readBack(gNoCheck), QStringLiteral("ReadingNow"), onPassed);

    releaseKeys();
    if (success) {
        Label2->setText(gLib().tranStr(QStringLiteral("ReadSuccess")));
    } else {
        QString name = gLib().tranStr(sCmdName);
        // A list read names its entry, counted from 0 as the device numbers it.
        if (failedStep.listPosition > 0)
            name += QString::number(failedStep.listPosition - 1);
        Label2->setText(failureText(QStringLiteral("ReadError"), name));
        Command1.value(StepCode::Next)->setEnabled(false);
    }
    endRun();
}

void uscRecv::EnableStepButtons(bool bEnable)
{
    // Withdrawn means disabled as well as hidden: the layout shows the next
    // key again on a resize, and a function key presses only an enabled one.
    for (int index : {kReadAgainKey, int(StepCode::Next)}) {
        QPushButton *b = Command1.value(index);
        b->setEnabled(bEnable);
        b->setVisible(bEnable);
    }
}
