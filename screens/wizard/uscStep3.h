#pragma once
// The per-instrument settings (step 3 of every mode): one tab per
// instrument, the category -> model -> type cascade of the definition
// library, the placement of the instrument's register block and, for the
// chosen type, its parameters and the PLC register each one occupies.
//
// Every choice is written into the instrument's slot at once; the list
// positions survive a change of category or model wherever the new lists
// are long enough. The placement is stored as it is typed whenever the text
// reads as an address, and the field shows the stored, normalised value
// once it is committed (Enter, leaving it, another tab, a function key).
// Next (F7) first asks when two register blocks share a register; back and
// exit do not ask. Raises ToNextPage with 6, 7 or 10.
#include "shell/contract/StepScreen.h"

#include <QMap>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class SpreadGrid;
class clsDeviceData;

class uscStep3 : public StepScreen
{
    Q_OBJECT
public:
    explicit uscStep3(QWidget *parent = nullptr);
    ~uscStep3() override;

    qint32 StepNo() const override { return 3; }
    QString StepName() const override;

    // The designed controls (owned by the screen), by array index.
    QFrame *Picture1 = nullptr;
    QTabBar *TabStrip1 = nullptr;
    QMap<int, QComboBox *> Combo1;
    // The captions of the three lists, by the index of their Combo1.
    QMap<int, QLabel *> Label1;
    QMap<int, QLabel *> Text1;
    QMap<int, QLineEdit *> Text2;
    SpreadGrid *vaDevData = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QMap<int, QPushButton *> Command1;
    QLabel *waiting = nullptr;
    QLabel *Logo = nullptr;

    // The instrument the controls show (1..DeviceCount).
    qint32 shownDevice() const { return m_shown; }

    // The duplicate-address question; No puts the cursor on the placement
    // field (the instrument's tab is shown already). True for Yes.
    bool showRegOverLap();

    // The handlers (the controls' and keys').
    void TabStrip1_Click(int index);
    void Combo1_Click(int k);
    void Text2_Change();
    void Text2_Commit();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();
    void Command1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;
    // The parameter grid's header row from the language file.
    TranslateRules translateRules() const override;

private:
    clsDeviceData *slot(qint32 n) const;
    // Shows instrument n in the controls, from its slot, storing nothing.
    void showDevice(qint32 n);
    void fillModels(clsDeviceData &s);
    void fillTypes(clsDeviceData &s);
    void chooseCategory(int pos);
    void chooseModel(int pos, int keepType);
    void chooseType(int pos);
    void showTypeDelay(clsDeviceData &s);
    void setParamSpread();
    void setRegisterColumn();
    void shareGridColumns();
    // Writes what the controls show into slot n, which must be the shown
    // instrument; only list positions the lists really have are written.
    void storeDevice(qint32 n);
    void saveAllDevices();
    bool checkRegOverLapAll();
    qint32 deviceCount() const;

    qint32 m_shown = 1;
};
