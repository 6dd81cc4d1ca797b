#pragma once
// Runs a TransferPlan over the serial link: opens the port, sends each
// step's frame through frmComm, judges the reply as the plan says, and
// reports every step (started, passed, failed with its command and error
// number, cancelled). It shows nothing: the send and read-back screens and
// the connection checks show what it reports.
//
// Where the replies go:
//  - send: nothing is stored; a reply passes when its status field is 1.
//  - connection check: the connect reply goes to data's CheckConnectResp,
//    so the device's version is stored in data whatever the status.
//  - read-back: all or nothing. The replies are parsed into a scratch
//    settings object while the run goes on, and only when every step has
//    passed are they parsed, in the same order, into data. A failed or
//    cancelled read-back leaves data and the two program-wide register
//    kinds exactly as they were. An instrument 1..count that was not filled
//    by a reply of its own fails the read-back.
//
// The first step that fails ends the run: nothing after it, the end
// command included, is sent. A port that cannot be opened ends the run at
// once, before any frame, as a failure of the first step with error 6
// (LinkError::TimeOut) and the device path and the system's reason in
// Report::reason. The port is closed at the end of every run.
//
// Single-threaded, like the link. The link's reply wait runs the event
// loop, so the signals below and cancel() may come while run() waits.
#include "link/TransferPlan.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

class clsCommonData;
class frmComm;

class TransferRunner : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { NotRun, Passed, Failed, Cancelled };

    // One step as reported.
    struct Report
    {
        int index = -1;          // the step's number in the run, from 0
        TransferPlan::Step step; // what was (or was to be) sent
        QByteArray reply;        // what the link received for it (Buffer())
        // "Command" & the step's code ("Command90", "Command02"): the
        // language key of the command's name.
        QString command;
        // After a failure, the failure's number as text: the link's error
        // (2, 6, or 0 for a write's reply without a status field), a write's
        // status, a checker's code, or the device's own code when it
        // refused a read. Empty when a connect reply was refused by its
        // checker (it carries no number of its own) and on any other report.
        QString error;
        // A readable reason beside the number, when there is one: the
        // device path and the system's reason when the port could not be
        // opened. Empty otherwise.
        QString reason;
        // The settings object this step's reply went to (the scratch object
        // of a read-back, else the run's data), valid while the signal is
        // being handled; null before the step was sent.
        const clsCommonData *parsed = nullptr;
    };

    // Drives link (not owned; must outlive the runner).
    explicit TransferRunner(frmComm &link, QObject *parent = nullptr);

    // One complete run of plan against data on port number port (1..16; the
    // link's OpenComm and CloseComm). Returns when it has ended: true when
    // every step passed. Returns false and sets errorString() when a step
    // failed or the run was cancelled; at once, doing nothing, while this
    // runner runs or the link waits for a reply (it carries one exchange at
    // a time).
    bool run(const TransferPlan &plan, clsCommonData &data, qint32 port);
    // True from the start of run() to its end.
    bool isRunning() const { return m_running; }
    // Ends a run under way: the exchange waiting now ends, no further frame
    // goes out, and run() returns false with outcome() Cancelled. A cancel
    // that comes as a reply completes still stops the run before the next
    // frame. Nothing when no run is under way.
    void cancel();

    // How the last run ended, and its last report (the failed step after a
    // failure, the step being waited for after a cancel, the last step
    // after a success).
    Outcome outcome() const { return m_outcome; }
    Report lastReport() const { return m_last; }
    // Why the last run failed, e.g. "Command02: Error3"; empty after a
    // success.
    QString errorString() const { return m_errorString; }

signals:
    // Before the step's frame goes out.
    void stepStarted(const TransferRunner::Report &report);
    // The step's reply was taken.
    void stepPassed(const TransferRunner::Report &report);
    // The step failed; the run ends after this.
    void stepFailed(const TransferRunner::Report &report);
    // The run was cancelled while this step was under way (or before it
    // started); the run ends after this.
    void cancelled(const TransferRunner::Report &report);

private:
    struct Run;
    bool exchange(Run &r, Report &rep);
    bool judge(Run &r, Report &rep);
    bool fail(Report &rep, const QString &error, const QString &reason = QString());

    frmComm &m_link;
    bool m_running = false;
    bool m_cancel = false;
    Outcome m_outcome = Outcome::NotRun;
    Report m_last;
    QString m_errorString;
};

// For queued connections and signal spies.
Q_DECLARE_METATYPE(TransferRunner::Report)
