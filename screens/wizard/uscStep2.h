#pragma once
// The common settings of Normal and Compatible mode (step 2): the PLC
// maker, the register kinds (Mitsubishi only), the program-controller
// option (Normal only), the device count and the start addresses of the
// PLC register areas the KV4D occupies; in Normal mode beside them the
// register map those addresses give, word by word.
//
// Every change is stored in the settings object at once (the register
// kinds in the program-wide kinds), except the device count: while it is
// edited only the working count the table ends follow changes, and the
// count itself is stored, kept to 1..31, when a function-key button is
// pressed. Showing the screen and refreshing it write nothing. Raises
// ToNextPage with 6, 7 or 10; a file dropped on the screen goes to the
// owner.
#include "shell/contract/CommonSettingsScreen.h"


class uscStep2 : public CommonSettingsScreen
{
    Q_OBJECT
public:
    explicit uscStep2(QWidget *parent = nullptr);
    ~uscStep2() override;

    qint32 StepNo() const override { return 2; }
    QString StepName() const override;

    // The designed controls of this screen only (owned by the screen), by
    // array index; the others are CommonSettingsScreen's.
    QGroupBox *Frame1 = nullptr;
    QMap<int, QRadioButton *> Option1;
    QGroupBox *fAll = nullptr;
    QMap<int, QRadioButton *> oAll;
    QMap<int, QRadioButton *> Option2;

    // Brings every caption, letter, visible row, address and option in
    // line with the settings; writes nothing.
    void refreshDisplay();

    // The handlers (the controls' and keys').
    void Option1_Click(int index);
    void oAll_Click(int index);
    void Option2_Click(int index);

protected:
    bool storeAddress(int index, const QString &text) override;
    void showEvent(QShowEvent *event) override;
    void refreshScreen() override { refreshDisplay(); }
};
