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
#include "shell/contract/StepScreen.h"

#include <QMap>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class uscStep2 : public StepScreen
{
    Q_OBJECT
public:
    explicit uscStep2(QWidget *parent = nullptr);
    ~uscStep2() override;

    qint32 StepNo() const override { return 2; }
    QString StepName() const override;

    // The designed controls (owned by the screen), by array index.
    QGroupBox *Frame1 = nullptr;
    QMap<int, QRadioButton *> Option1;
    QFrame *Frame2 = nullptr;
    QGroupBox *fTrig = nullptr;
    QMap<int, QRadioButton *> oTrig;
    QGroupBox *fData = nullptr;
    QMap<int, QRadioButton *> oData;
    QGroupBox *fAll = nullptr;
    QMap<int, QRadioButton *> oAll;
    QLabel *Label1 = nullptr;
    QFrame *FrameProCon = nullptr;
    QMap<int, QRadioButton *> Option2;
    QMap<int, QLabel *> Label2;
    QLineEdit *Text1 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QMap<int, QLineEdit *> Text2;
    QMap<int, QLineEdit *> DecriptionData;
    QMap<int, QLabel *> Descriptionlbl;
    QMap<int, QLabel *> DescriptionReglbl;
    QMap<int, QLabel *> Hyphen;
    QMap<int, QPushButton *> Command1;
    QLabel *Logo = nullptr;

    // Brings every caption, letter, visible row, address and option in
    // line with the settings; writes nothing.
    void refreshDisplay();

    // The handlers (the controls' and keys').
    void Option1_Click(int index);
    void oTrig_Click(int index);
    void oData_Click(int index);
    void oAll_Click(int index);
    void Option2_Click(int index);
    void Text1_Change();
    void UpDown1_Change();
    void Text1_LostFocus();
    void Text2_LostFocus(int index);
    void Command1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;

private:
    void setUpDownQuietly(int value);
    static void choose(const QMap<int, QRadioButton *> &options, int index);
    QFrame *m_page = nullptr;
};
