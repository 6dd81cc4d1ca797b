#pragma once
// The confirmation screen of Normal and Compatible mode: the whole
// configuration in three grids (the summary, the register areas, one row
// per instrument), the cells the user may still correct, and the commands
// that hand the configuration on: send (F1), register-map details (F2),
// export (F3), connection check (F5), back (F6), save (F8), exit (F10).
//
// Every accepted edit goes straight into the settings object, the edited
// cell shows the stored value and the cells derived from it are computed
// again. Every showing builds every instrument row afresh from the
// settings (a file opened straight into this step, edits on the earlier
// steps) and takes the send permission away: only a connection check made
// since then gives it back. Send, save and export first ask when two
// instrument blocks share a register. The key row, the connection check and
// the send, save and export flows are the confirmation screens' own
// (ConfirmationScreen).
#include "shell/contract/ConfirmationScreen.h"

#include <QMap>
#include <QString>

class QFrame;
class QPushButton;
class SpreadGrid;
class clsDeviceData;

class uscStep4 : public ConfirmationScreen
{
    Q_OBJECT
public:
    explicit uscStep4(QWidget *parent = nullptr);
    ~uscStep4() override;

    qint32 StepNo() const override { return 6; }
    QString StepName() const override;

    // The designed controls (owned by the screen).
    QFrame *Picture1 = nullptr;
    SpreadGrid *vaSpread1 = nullptr;
    SpreadGrid *vaSpread2 = nullptr;
    SpreadGrid *vaSpread3 = nullptr;
    QPushButton *Command4 = nullptr;
    QMap<int, QPushButton *> cmdFunction;

    // The duplicate-address question; No makes (ActiveCol, ActiveRow) of
    // vSpr the active cell. True for Yes.
    bool showRegOverLap(SpreadGrid *vSpr, qint32 ActiveRow, qint32 ActiveCol);

    // The handlers (the grids', the buttons' and the keys').
    void vaSpread1_Change(int col, int row);
    void vaSpread1_ListChoice(int col, int row);
    void vaSpread2_Change(int col, int row);
    void vaSpread3_Change(int col, int row);
    void vaSpread3_ListChoice(int col, int row);
    void Command4_Click();
    void cmdFunction_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;
    TranslateRules translateRules() const override;
    bool overlapAllows(qint32 command) override;
    QString settingFilePattern() const override;
    void showDetails() override;
    QWidget *focusHome() const override;

private:
    bool compatible() const;
    qint32 deviceCount() const;
    void refreshCommonSpreads();
    void buildDeviceRow(qint32 row, const QString &categories);
    QString categoryList() const;
    void makeDeviceComboList(clsDeviceData &s, int row);
    void makeTypeComboList(clsDeviceData &s, int row);
    void showDeviceStartAddress(clsDeviceData &s, int row);
    void chooseCategory(int row);
    void chooseModel(int row, int keepType);
    void chooseType(int row);
    void setDeviceRows(qint32 oldCount);
    void showMaxTimer();
    bool checkDeviceRegOverlap();
};
