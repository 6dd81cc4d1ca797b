#include "uscSend.h"

#include "TrafficLog.h"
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
#include <QShowEvent>

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) { return twips / kTwipsPerPixel; }

} // namespace

uscSend::uscSend(QWidget *parent)
    : StepScreen(QStringLiteral("uscSend"), parent)
{
    // Designed for a panel of 15300 x 7200 twips; every resize lays it out
    // again. Controls in design order (the language file lists them so).
    const struct { int index; const char *caption; int left; } keys[] = {
        {6, "F6  戻る", 15300 - 6500}, {7, "F7  再送信", 15300 - 2600}, {10, "F10 終了", 15300 - 1300}};
    for (const auto &k : keys) {
        auto *b = addControl(new QPushButton(QString::fromUtf8(k.caption), this), QStringLiteral("Command1"), k.index);
        b->setGeometry(px(k.left), px(7200 - 500), px(1200), px(400));
        b->setFocusPolicy(Qt::NoFocus);
        Command1.insert(k.index, b);
        const int index = k.index;
        connect(b, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
    }
    Logo = addControl(new QLabel(this), QStringLiteral("Logo"));
    ProgressBar1 = addControl(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(px(200), px(5300), px(14900), px(300));
    Text1 = addControl(new QPlainTextEdit(this), QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setGeometry(px(200), px(800), px(14900), px(4400));
    Label1 = addControl(new QLabel(QStringLiteral("設定送信"), this), QStringLiteral("Label1"));
    Label1->setGeometry(px(100), px(100), px(15100), px(600));
    Label2 = addControl(new QLabel(this), QStringLiteral("Label2"));
    Label2->setGeometry(px(200), px(5700), px(14900), px(400));
    mapStandardKeys();
    // The traffic window's designed text.
    Text1->setPlainText(QStringLiteral("  "));
    m_traffic = new TrafficLog(Text1, this);
}

uscSend::~uscSend() = default;

QString uscSend::StepName() const { return gLib().tranStr(QStringLiteral("SendCompleteScr")); }

bool uscSend::TransState() const
{
    return !Command1.value(10)->isEnabled();
}

void uscSend::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    // Shown again from inside a running send's reply wait, the run goes on:
    // it keeps its keys as they are.
    if (bTransfering)
        return;
    EnableStepButtons(true);
}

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
    bTransfering = true;
    bool success = false;

    m_traffic->start(TransferParts::kStartLine);
    Label2->setText(gLib().tranStr(QStringLiteral("SettingNow")));
    EnableStepButtons(false);
    Command1.value(6)->setEnabled(false);
    Command1.value(10)->setEnabled(false);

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

    EnableStepButtons(true);
    TransferParts::setProgressValue(ProgressBar1, ProgressBar1->maximum());
    Command1.value(6)->setEnabled(true);
    Command1.value(10)->setEnabled(true);
    if (success)
        Label2->setText(gLib().tranStr(QStringLiteral("SettingSuccess")));
    else
        Label2->setText(gLib().tranStr(QStringLiteral("SettingError")) + u'(' + gLib().tranStr(sCmdName) + u'/'
                        + gLib().tranStr(sErr) + u')');
    mComm->CloseComm();
    AppendTrafficLine(TransferParts::kEndLine);
    m_traffic->flush();
    bTransfering = false;
}

bool uscSend::TranMsg(const QByteArray &strSend)
{
    stepProgress();
    LogSendLine(strSend);
    sCmdName = TransferParts::commandName(strSend);
    Label2->setText(gLib().tranStr(QStringLiteral("SettingNow")) + u'(' + gLib().tranStr(sCmdName) + u')');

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

void uscSend::stepProgress()
{
    TransferParts::setProgressValue(ProgressBar1, ProgressBar1->value() + 1);
}

void uscSend::LogSendLine(const QByteArray &strSend)
{
    AppendTrafficLine("[S]:" + strSend);
}

void uscSend::LogRecvLine(const QByteArray &strRecv)
{
    AppendTrafficLine("[R]:" + strRecv);
}

void uscSend::AppendTrafficLine(const QByteArray &line)
{
    m_traffic->add(line);
}

void uscSend::EnableStepButtons(bool bEnable)
{
    // Withdrawn means disabled as well as hidden: the layout shows the key
    // again on a resize, and a function key presses only an enabled one.
    QPushButton *b = Command1.value(7);
    b->setEnabled(bEnable);
    b->setVisible(bEnable);
}
