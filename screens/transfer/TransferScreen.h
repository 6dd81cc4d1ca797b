#pragma once
// The frame both transfer steps (the send and the read-back) are built on:
// the same designed controls in the same design order, the traffic window,
// the run flag and the keys withdrawn while a run is under way, and the
// status line naming the frame in flight. What a run sends and how it
// judges the replies stays with each step.
#include "shell/contract/StepScreen.h"

#include <QByteArray>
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

    // True while a run is under way: the exit key is disabled.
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
    // command's name.
    void announceFrame(const QByteArray &strSend, const QString &statusKey);

    void LogSendLine(const QByteArray &strSend);
    void LogRecvLine(const QByteArray &strRecv);
    void AppendTrafficLine(const QByteArray &line);

    TrafficLog *m_traffic = nullptr; // child
    QString sCmdName; // "Command" & the code of the frame last sent
    QString sErr;     // "Error" & the code of the last failure
};
