#pragma once
// The common settings of Simple R/W mode (step 2): the PLC maker, the two
// register kinds (Mitsubishi only), the program-controller option, the
// device count and six register addresses (status area, trigger block,
// program-controller write and read data, read trigger, completion code),
// beside the register map those addresses give, word by word.
//
// Every change is stored in the settings object at once (the kinds in the
// program-wide kinds), except the device count: while it is edited only the
// working count the table ends follow changes, and the count itself is
// stored, kept to 1..31, when a function-key button is pressed. Raises
// ToNextPage with 6, 7 or 10; a file dropped on the screen goes to the
// owner.
#include "shell/contract/CommonSettingsScreen.h"


class uscStep2S : public CommonSettingsScreen
{
    Q_OBJECT
public:
    explicit uscStep2S(QWidget *parent = nullptr);
    ~uscStep2S() override;

    qint32 StepNo() const override { return 2; }
    QString StepName() const override;

    // The designed controls of this screen only (owned by the screen), by
    // array index; the others are CommonSettingsScreen's.
    QGroupBox *Frame5 = nullptr;
    QMap<int, QRadioButton *> PLC;
    QMap<int, QRadioButton *> Option1;
    QMap<int, QLabel *> LREG;
    QFrame *Frame1 = nullptr;

    // Brings every caption, letter, address and option in line with the
    // settings. With Omron or Keyence as the maker both kinds become "D",
    // as choosing that maker does; nothing else is written.
    void refreshAddressMap();

    // The handlers (the controls' and keys').
    void PLC_Click(int index);
    void Option1_Click(int index);

protected:
    bool storeAddress(int index, const QString &text) override;
    void refreshScreen() override { refreshAddressMap(); }
};
