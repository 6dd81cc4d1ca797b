#pragma once
// The frame both transfer steps (the send and the read-back) are built on:
// the same designed controls in the same design order, the traffic window,
// the run flag and the keys withdrawn while a run is under way, and the
// status line naming the frame in flight. What a run sends and how each
// reply is judged is the transfer plan's (link/TransferPlan); the runner
// carries it out and these screens show what it reports.
#include "link/TransferRunner.h"
#include "shell/contract/StepScreen.h"

#include <QByteArray>
#include <functional>
#include <QMap>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TrafficLog;

class TransferScreen : public StepScreen
{
    Q_OBJECT
public:
    ~TransferScreen() override;

    // True while TransData runs.
    bool bTransfering = false;

    // True while a run is under way (bTransfering), and only then: a key
    // disabled because the whole window is (as at start-up) is no run.
    bool TransState() const override;

    // The designed controls (owned by the screen).
    QLabel *Label1 = nullptr;            // title
    QPlainTextEdit *Text1 = nullptr;     // traffic, newest line on top
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label2 = nullptr;            // status line
    QMap<int, QPushButton *> Command1;   // by function key
    QLabel *Logo = nullptr;

protected:
    // One key of the button row: its function key, designed caption (UTF-8)
    // and left edge in twips.
    struct KeySpec {
        int index;
        const char *caption;
        int left;
    };
    // Builds the designed controls, in design order: the keys as listed,
    // Logo, ProgressBar1, Text1, Label1 (showing title), Label2; maps F6, F7
    // and F10 to their keys.
    TransferScreen(const QString &screenName, std::initializer_list<KeySpec> keys, const QString &title,
                   QWidget *parent);

    // A key of the button row was clicked.
    virtual void Command1_Click(int index) = 0;
    // Shows and enables (or hides and disables) the keys a run withdraws.
    virtual void EnableStepButtons(bool bEnable) = 0;

    // Shown again from inside a running transfer's reply wait, the run goes
    // on and keeps its keys as they are; otherwise the withdrawn keys return.
    void showEvent(QShowEvent *event) override;

    // The start of a run: the flag set, the traffic window started, the
    // status line showing tranStr(statusKey), the run's keys withdrawn and
    // the back and exit keys disabled.
    void beginRun(const QString &statusKey);
    // After the run: the withdrawn keys back, the bar full, the back and
    // exit keys enabled again.
    void releaseKeys();
    // The last of a run: the port closed, the end line shown, the flag
    // cleared.
    void endRun();
    // Before one frame goes out: the bar one step on, the frame logged,
    // sCmdName set and the status line showing tranStr(statusKey) with the
    // command's name. The bar and the status line are painted with the
    // traffic window, at most every TrafficLog::kRefreshMs while the run
    // goes on, and at once by releaseKeys().
    void announceFrame(const QByteArray &strSend, const QString &statusKey);
    // Runs plan on the link's port (mComm->mlCommPort) against m_DevData,
    // showing each step: announceFrame(frame, frameStatusKey) before it, the
    // reply in the traffic window after it, and onPassed (may be empty)
    // for each step that passed. Afterwards sCmdName names the last step and
    // sErr is "Error" & its failure number (empty when it has none). A port
    // that could not be opened puts its device path and the system's reason
    // into the traffic window and into portFailure. True when every step
    // passed.
    bool runPlan(const TransferPlan &plan, const QString &frameStatusKey,
                 const std::function<void(const TransferRunner::Report &)> &onPassed = {});
    // The name of a failure for the status line. errorKey is "Error" & the
    // failure's code; "" gives "". Codes 0..6 are named by tranStr. Any
    // other code is looked up without writing anything back: the user's
    // own name for it when the language file has one, else the name of
    // "Error1" (other error), a blank and the code.
    static QString errorName(const QString &errorKey);
    // The outcome for the status line: tranStr(errorKey) & "(" & name &
    // "/" & errorName(sErr) & ")", behind the port's device path and reason
    // when it could not be opened.
    QString failureText(const QString &errorKey, const QString &name) const;

    void LogSendLine(const QByteArray &strSend);
    void LogRecvLine(const QByteArray &strRecv);
    void AppendTrafficLine(const QByteArray &line);

    TrafficLog *m_traffic = nullptr; // child
    QString sCmdName; // "Command" & the code of the frame last sent
    QString sErr;     // "Error" & the code of the last failure
    QString portFailure; // the last run's port open failure ("" when it opened)
    QString failCode;    // the last run's failure number as text ("" when none)
    TransferPlan::Step failedStep; // the step the last run ended on, when it failed

private:
    // Puts the run's progress and status into the bar and the status line.
    void showProgress();

    bool m_live = false;      // the bar and status line follow the run
    int m_progress = 0;       // the bar's value while a run goes on
    QString m_status;         // the status line while a run goes on
    QString m_statusFor;      // the key and command m_status was made for
};
