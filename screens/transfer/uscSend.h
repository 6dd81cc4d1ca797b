#pragma once
// The send step: sends the whole configuration held by the settings object
// to the KV4D, one frame at a time through the serial link, and shows the
// traffic (newest line on top), the command being sent and the outcome.
//
// The main window calls TransData each time it shows the screen, so
// reaching the send step starts the transfer; F7 sends again. The frames
// and their order are the send plan's (TransferPlan::send): connect 90, mode
// 92, the mode's common setting, the instruments, the lists, 43, 44, end
// 91. The first frame whose exchange fails or whose reply reports no
// success ends the run at once: nothing after it, the end command included,
// is sent; the status line names it and its error, and the program log
// gets "ErrorCode" & the error (level 3). A port that cannot be opened ends
// the run before any frame, its device path and reason shown.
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

    // The keys, Command1 by function key: 6 back, 7 re-send, 10 exit

protected:
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;

private:
    void Command1_Click(int index) override;
    void EnableStepButtons(bool bEnable) override;
};
