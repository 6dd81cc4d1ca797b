#include "uscSend.h"

#include "TransferParts.h"

#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "link/frmComm.h"
#include "model/clsCommonData.h"
#include "shell/contract/mdlMainLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

uscSend::uscSend(QWidget *parent)
    : TransferScreen(QStringLiteral("uscSend"),
                     {{6, "F6  戻る", 15300 - 6500}, {7, "F7  再送信", 15300 - 2600}, {10, "F10 終了", 15300 - 1300}},
                     QStringLiteral("設定送信"), parent)
{
}

uscSend::~uscSend() = default;

QString uscSend::StepName() const { return gLib().tranStr(QStringLiteral("SendCompleteScr")); }

void uscSend::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    mdlMain::arrangeButtonsEx(lHeight, lWidth, controls());
    TransferParts::layoutStack(lHeight, lWidth, Command1.value(10), Label2, ProgressBar1, Text1);
}

void uscSend::Command1_Click(int index)
{
    if (index == 7) {
        TransData();
        return;
    }
    emit ToNextPage(index);
}

void uscSend::TransData()
{
    if (bTransfering || !m_DevData || !mComm)
        return;
    clsCommonData &d = *m_DevData;
    bool success = false;

    beginRun(QStringLiteral("SettingNow"));

    mComm->OpenComm(mComm->mlCommPort);

    const qint32 count = gLib().ToLong(d.DeviceCount(), 0);
    const qint32 listLength = d.lMaxRWRegista;
    TransferParts::setProgressMax(ProgressBar1, count + 5 + 2 * listLength);
    TransferParts::setProgressValue(ProgressBar1, 0);

    // Each step stops the run when its exchange fails.
    auto run = [&]() -> bool {
        const qint32 mode = d.DeviceMode();
        if (!TranMsg(d.MakeCMDConnect()) || !TranMsg(d.MakeSetModeWrite()) || !TranMsg(d.MakeCMDCommonWrite()))
            return false;
        for (qint32 i = 1; i <= count; ++i)
            if (!TranMsg(d.MakeCMDDeviceWrite(i)))
                return false;
        if (mode == 1) {
            for (qint32 i = 1; i <= listLength; ++i)
                if (!TranMsg(d.MakeCMDSimple(0, i)))
                    return false;
            for (qint32 i = 1; i <= listLength; ++i)
                if (!TranMsg(d.MakeCMDSimple(1, i)))
                    return false;
        }
        if (mode != 2 && !TranMsg(d.MakeCMDProCon()))
            return false;
        if (mode == 1 && !TranMsg(d.MakeCMDCompCode()))
            return false;
        return TranMsg(d.MakeCMDDisConnect());
    };
    success = run();

    releaseKeys();
    if (success)
        Label2->setText(gLib().tranStr(QStringLiteral("SettingSuccess")));
    else
        Label2->setText(gLib().tranStr(QStringLiteral("SettingError")) + u'(' + gLib().tranStr(sCmdName) + u'/'
                        + gLib().tranStr(sErr) + u')');
    endRun();
}

bool uscSend::TranMsg(const QByteArray &strSend)
{
    announceFrame(strSend, QStringLiteral("SettingNow"));

    const bool sent = mComm->Send(strSend, false);
    const QByteArray reply = mComm->Buffer();
    LogRecvLine(reply);
    auto fail = [this](const QString &code) {
        sErr = QStringLiteral("Error") + code;
        gLog().putLog(QStringLiteral("ErrorCode") + code, 3);
        return false;
    };
    if (!sent)
        return fail(QString::number(mComm->lLastErrCode));
    const QList<QByteArray> fields = reply.split(',');
    if (fields.size() < 3)
        return fail(QString::number(mComm->lLastErrCode));
    const QString status = QString::fromLatin1(fields.at(2));
    sErr = QStringLiteral("Error") + status;
    if (gLib().ToLong(status, 0) == 1)
        return true;
    gLog().putLog(QStringLiteral("ErrorCode") + status, 3);
    return false;
}

void uscSend::EnableStepButtons(bool bEnable)
{
    // Withdrawn means disabled as well as hidden: the layout shows the key
    // again on a resize, and a function key presses only an enabled one.
    QPushButton *b = Command1.value(7);
    b->setEnabled(bEnable);
    b->setVisible(bEnable);
}
