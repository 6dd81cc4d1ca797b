#pragma once
// The start screen (step 0 of every mode): the serial port, the connection
// check that reads the device's version, and how to begin: a new
// configuration, a setting file, or the configuration read back from the
// device. It raises ToNextPage with 7 (new), 99 (a file was opened), 98
// (read back) or 10 (exit).
//
// Reading back is offered only after a connection check found a version of
// at least gMinVersion, until the next showing or the next check.
#include "shell/contract/StepScreen.h"

#include <QMap>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class uscStep1 : public StepScreen
{
    Q_OBJECT
public:
    explicit uscStep1(QWidget *parent = nullptr);
    ~uscStep1() override;

    qint32 StepNo() const override { return 0; }
    QString StepName() const override;
    // Nothing: the version is shown by the connection check.
    void SetVersion(const QString &sVersion) { Q_UNUSED(sVersion); }

    // The designed controls (owned by the screen).
    QFrame *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Description2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Version = nullptr;
    QLabel *Caution = nullptr;
    QMap<int, QRadioButton *> optMenu;
    QPushButton *Command3 = nullptr;
    QMap<int, QPushButton *> Command1;
    QLabel *Logo = nullptr;

    // The handlers (the buttons' and keys').
    void Command2_Click();
    void optMenu_Click(int index);
    void Command3_Click();
    void Command1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;

private:
    int chosenOption() const;
    int m_lastChoice = -1;
};
