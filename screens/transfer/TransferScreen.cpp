#include "TransferScreen.h"

#include "ProgressBarStyle.h"
#include "TrafficLog.h"
#include "TransferParts.h"

#include "library/clsLibrary.h"
#include "link/frmComm.h"
#include "platform/Twips.h"
#include "shell/contract/StepCode.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <algorithm>
#include <cstdlib>

namespace {

int px(int twips) { return Twips::toPixels(twips); }

} // namespace

TransferScreen::TransferScreen(const QString &screenName, std::initializer_list<KeySpec> keys,
                               const QString &title, QWidget *parent)
    : StepScreen(screenName, parent)
{
    // Designed for a panel of 15300 x 7200 twips; every resize lays it out
    // again. Controls in design order (the language file lists them so).
    for (const auto &k : keys) {
        auto *b = addControl(new QPushButton(QString::fromUtf8(k.caption), this), QStringLiteral("Command1"), k.index);
        b->setGeometry(px(k.left), px(7200 - 500), px(1200), px(400));
        // Reached by Tab (and by its function key), but a click leaves the
        // keys where they were.
        b->setFocusPolicy(Qt::TabFocus);
        Command1.insert(k.index, b);
        const int index = k.index;
        connect(b, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
    }
    Logo = addControl(new QLabel(this), QStringLiteral("Logo"));
    ProgressBar1 = addControl(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Made after the bar, so the bar goes first when the screen is deleted.
    if (ProgressBarStyle *look = ProgressBarStyle::forApplication()) {
        look->setParent(this);
        ProgressBar1->setStyle(look);
    }
    ProgressBar1->setGeometry(px(200), px(5300), px(14900), px(300));
    Text1 = addControl(new QPlainTextEdit(this), QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setTabChangesFocus(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setGeometry(px(200), px(800), px(14900), px(4400));
    Label1 = addControl(new QLabel(title, this), QStringLiteral("Label1"));
    Label1->setGeometry(px(100), px(100), px(15100), px(600));
    Label2 = addControl(new QLabel(this), QStringLiteral("Label2"));
    Label2->setGeometry(px(200), px(5700), px(14900), px(400));
    mapStandardKeys();
    // The traffic window's designed text.
    Text1->setPlainText(QStringLiteral("  "));
    m_traffic = new TrafficLog(Text1, this);
    // One paint for the three: the bar and the status line follow the
    // traffic window's refresh rather than painting on every frame.
    connect(m_traffic, &TrafficLog::shown, this, &TransferScreen::showProgress);
}

TransferScreen::~TransferScreen() = default;

bool TransferScreen::TransState() const
{
    // Not the exit key's state: a disabled window (the splash holds the main
    // window disabled at start) disables the key without any run.
    return bTransfering;
}

void TransferScreen::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (bTransfering)
        return;
    EnableStepButtons(true);
}

void TransferScreen::beginRun(const QString &statusKey)
{
    bTransfering = true;
    m_traffic->start(TransferParts::kStartLine);
    m_progress = 0;
    m_live = true;
    m_statusFor.clear();
    m_status = gLib().tranStr(statusKey);
    Label2->setText(m_status);
    EnableStepButtons(false);
    Command1.value(StepCode::Back)->setEnabled(false);
    Command1.value(StepCode::Exit)->setEnabled(false);
}

void TransferScreen::releaseKeys()
{
    // What the run showed last is painted before the outcome replaces it.
    m_traffic->flush();
    m_live = false;
    EnableStepButtons(true);
    TransferParts::setProgressValue(ProgressBar1, ProgressBar1->maximum());
    Command1.value(StepCode::Back)->setEnabled(true);
    Command1.value(StepCode::Exit)->setEnabled(true);
}

void TransferScreen::endRun()
{
    mComm->CloseComm();
    AppendTrafficLine(TransferParts::kEndLine);
    m_traffic->flush();
    bTransfering = false;
}

void TransferScreen::announceFrame(const QByteArray &strSend, const QString &statusKey)
{
    m_progress = std::clamp(m_progress + 1, ProgressBar1->minimum(), ProgressBar1->maximum());
    LogSendLine(strSend);
    sCmdName = TransferParts::commandName(strSend);
    // A list is some 200 frames of one command: its name is looked up once.
    const QString statusFor = statusKey + u'\n' + sCmdName;
    if (statusFor != m_statusFor) {
        m_statusFor = statusFor;
        m_status = gLib().tranStr(statusKey) + u'(' + gLib().tranStr(sCmdName) + u')';
    }
}

void TransferScreen::showProgress()
{
    if (!m_live)
        return;
    // The bar is the dearest control to paint (its chunk is striped): it
    // moves in steps of at least a fiftieth of its length, which no eye
    // tells from a smooth run.
    const int step = std::max(1, (ProgressBar1->maximum() - ProgressBar1->minimum()) / 50);
    if (std::abs(m_progress - ProgressBar1->value()) >= step) {
        // Painted with the rest of the window, not at once on its own.
        ProgressBar1->setUpdatesEnabled(false);
        TransferParts::setProgressValue(ProgressBar1, m_progress);
        ProgressBar1->setUpdatesEnabled(true);
    }
    if (Label2->text() != m_status)
        Label2->setText(m_status);
}

void TransferScreen::LogSendLine(const QByteArray &strSend)
{
    AppendTrafficLine("[S]:" + strSend);
}

void TransferScreen::LogRecvLine(const QByteArray &strRecv)
{
    AppendTrafficLine("[R]:" + strRecv);
}

void TransferScreen::AppendTrafficLine(const QByteArray &line)
{
    m_traffic->add(line);
}

bool TransferScreen::runPlan(const TransferPlan &plan, const QString &frameStatusKey,
                             const std::function<void(const TransferRunner::Report &)> &onPassed)
{
    TransferRunner runner(*mComm);
    portFailure.clear();
    failCode.clear();
    failedStep = TransferPlan::Step();
    connect(&runner, &TransferRunner::stepStarted, this,
            [&](const TransferRunner::Report &r) { announceFrame(r.step.frame, frameStatusKey); });
    connect(&runner, &TransferRunner::stepPassed, this, [&](const TransferRunner::Report &r) {
        LogRecvLine(r.reply);
        if (onPassed)
            onPassed(r);
    });
    auto ended = [&](const TransferRunner::Report &r) {
        sCmdName = r.command;
        failCode = r.error;
        failedStep = r.step;
        sErr = r.error.isEmpty() ? QString() : QStringLiteral("Error") + r.error;
        if (r.reply.isEmpty() && !r.reason.isEmpty()) {
            // No frame went out: the port itself failed.
            portFailure = r.reason;
            m_traffic->addText(portFailure);
            return;
        }
        LogRecvLine(r.reply);
    };
    connect(&runner, &TransferRunner::stepFailed, this, ended);
    connect(&runner, &TransferRunner::cancelled, this, ended);
    return runner.run(plan, *m_DevData, mComm->mlCommPort);
}

QString TransferScreen::errorName(const QString &errorKey)
{
    if (errorKey.isEmpty())
        return QString();
    // The language files ship names for the codes 0..6. Any other code is
    // the device's own text, so a lookup that wrote missing keys back would
    // put keys made from device input into the user's language file: read
    // it without writing, and where the user's file has no name for it, show
    // the generic "other error" name with the code, so the line still says
    // which code the device gave.
    static const QRegularExpression shipped(QStringLiteral("^Error[0-6]$"));
    if (shipped.match(errorKey).hasMatch())
        return gLib().tranStr(errorKey);
    const QString own = gLib().storedTranStr(errorKey);
    if (!own.isEmpty())
        return own;
    return gLib().tranStr(QStringLiteral("Error1")) + u' ' + errorKey.mid(5).trimmed();
}

QString TransferScreen::failureText(const QString &errorKey, const QString &name) const
{
    const QString text = gLib().tranStr(errorKey) + u'(' + name + u'/' + errorName(sErr) + u')';
    return portFailure.isEmpty() ? text : portFailure + QStringLiteral("  ") + text;
}
