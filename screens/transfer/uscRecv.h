#pragma once
// The read-back step: reads the configuration the KV4D holds into the
// settings object, frame by frame, with the same traffic window, progress
// bar and status line as the send step.
//
// The main window calls TransData each time it shows the screen; F1 reads
// again, F6 goes back to the start screen and F7 on to the confirmation
// step of the mode that was read (the main window decides both from the
// code raised). The reads, their order and their checkers are the
// read-back plan's (TransferPlan::readBack, with the start switch
// "/nocheck" as gNoCheck): connect 90, mode 92, the common setting, the
// instruments, in Simple R/W mode the lists, 43 and 44, then end 91.
//
// A read-back is all or nothing (TransferRunner): a failed or cancelled
// read leaves the settings object (and the two register kinds) exactly as
// they were, and an instrument not filled by its own reply fails the read.
// The status line names the failed command (a list read with its entry,
// counted from 0) and its error: the link's, the checker's, or the
// device's own code when it refused a read.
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

    // The keys, Command1 by function key: 1 re-read, 6 back, 7 next, 10 exit

protected:
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;

private:
    void Command1_Click(int index) override;
    void EnableStepButtons(bool bEnable) override;
};
