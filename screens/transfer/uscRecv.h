#pragma once
// The read-back step: reads the configuration the KV4D holds into the
// settings object, frame by frame, with the same traffic window, progress
// bar and status line as the send step.
//
// The main window calls TransData each time it shows the screen; F1 reads
// again, F6 goes back to the start screen and F7 on to the confirmation
// step of the mode that was read (the main window decides both from the
// code raised). The order: connect 90, the mode read 92, the common-setting
// read of the mode read back, one read per instrument up to the count read
// back and, in Simple R/W mode only, every write-list and read-list position,
// the program-controller triggers 43 and the completion code 44, then the
// end command 91. Every reply but those to 90 and 91 must pass its block
// check unless the start switch "/nocheck" (gNoCheck) was given, and each is
// parsed by the settings object's checker for it.
//
// A read-back is all or nothing: the replies are parsed into a scratch
// settings object while the run goes on, and only when every exchange and
// every reply has passed are they parsed, in the same order, into the
// program's settings object. A failed or cancelled read leaves that object
// (and the two register kinds) exactly as they were.
//
// While a run is under way the back and exit keys are disabled, the re-read
// and next keys disabled and hidden, TransState() is true, and a further
// TransData returns at once.
#include "TransferScreen.h"

#include <QByteArray>
#include <QString>

class uscRecv : public TransferScreen
{
    Q_OBJECT
public:
    explicit uscRecv(QWidget *parent = nullptr);
    ~uscRecv() override;

    qint32 StepNo() const override { return 5; }
    // tranStr("RecvDataScr").
    QString StepName() const override;

    // One complete read-back (see above). Returns when it has ended; at
    // once, doing nothing, while a run is already under way or when the
    // settings object or the link has not been handed over.
    void TransData() override;

    // One exchange of the whole frame strSend; with BCCCheck the reply must
    // pass its block check. True on success; on failure the link's error
    // code is kept for the status line.
    bool TranMsg(const QByteArray &strSend, bool BCCCheck = false);

    // The keys, Command1 by function key: 1 re-read, 6 back, 7 next, 10 exit

protected:
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;

private:
    void Command1_Click(int index) override;
    void EnableStepButtons(bool bEnable) override;
    QByteArray NormalizeResp(const QByteArray &reply) const;
};
