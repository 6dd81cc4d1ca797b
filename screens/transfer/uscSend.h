#pragma once
// The send step: sends the whole configuration held by the settings object
// to the KV4D, one frame at a time through the serial link, and shows the
// traffic (newest line on top), the command being sent and the outcome.
//
// The main window calls TransData each time it shows the screen, so
// reaching the send step starts the transfer; F7 sends again. The order of
// the frames is the device's: connect 90, mode 92, the common setting of the
// mode (00, 40 or 50), one frame per instrument 01..N, in Simple R/W mode the
// write list (41) and the read list (42), one frame per list position, then
// the program-controller triggers 43 (not in Compatible mode), in Simple R/W
// mode the completion code and read trigger 44, and the end command 91. The
// first frame whose exchange fails or whose reply reports no success ends
// the run at once: nothing after it, the end command included, is sent.
//
// While a run is under way the back, exit and re-send keys are disabled
// (the re-send key is also hidden), TransState() is true, and a further
// TransData (a key, a step shown again from inside the reply wait) returns
// at once: one run at a time on the one port.
#include "TransferScreen.h"

#include <QByteArray>
#include <QString>

class uscSend : public TransferScreen
{
    Q_OBJECT
public:
    explicit uscSend(QWidget *parent = nullptr);
    ~uscSend() override;

    qint32 StepNo() const override { return 7; }
    // tranStr("SendCompleteScr").
    QString StepName() const override;

    // One complete send (see above). Returns when it has ended; at once,
    // doing nothing, while a run is already under way or when the settings
    // object or the link has not been handed over.
    void TransData() override;
    bool sendsToDevice() const override { return true; }

    // One exchange of the whole frame strSend (sent as it is, the reply's
    // block check not tested). True when the reply's status field (its third
    // field) is 1. False when the exchange failed or the reply reports
    // anything else; the reason is kept for the status line and written to
    // the program log as "ErrorCode" & the code (level 3).
    bool TranMsg(const QByteArray &strSend);

    // The keys, Command1 by function key: 6 back, 7 re-send, 10 exit

protected:
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;

private:
    void Command1_Click(int index) override;
    void EnableStepButtons(bool bEnable) override;
};
