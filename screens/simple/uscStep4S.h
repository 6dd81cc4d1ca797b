#pragma once
// The confirmation screen of Simple R/W mode (step 6): the configuration,
// read-only, as a summary and three tabs (Common: the instruments and, with
// program-controller triggers, their addresses; R: the read list; W: the
// write list), each entry with its placement register. From here the user
// checks the connection, opens the register-map view of the tab (F2), saves
// the configuration as a ".k4S" setting file, exports a report, sends,
// goes back or ends the program.
//
// Send and save run the register overlap test first (SimpleRegOverlap):
// at a shared register the user is asked whether to go on, and No shows
// the tab and the cell of the block found. Send is possible only after a
// connection check made while the screen is shown. A save or export that
// fails says why. Raises ToNextPage with 1, 3, 6, 8 or 10 and
// SubTitleChange with the tab's sub-title; a file dropped on the screen
// goes to the owner.
// The key row, the connection check and the send, save and export flows are
// the confirmation screens' own (ConfirmationScreen).
#include "shell/contract/ConfirmationScreen.h"

#include <QMap>
#include <QString>

class QFrame;
class QPushButton;
class QTabBar;
class SpreadGrid;

class uscStep4S : public ConfirmationScreen
{
    Q_OBJECT
public:
    explicit uscStep4S(QWidget *parent = nullptr);
    ~uscStep4S() override;

    qint32 StepNo() const override { return 6; }
    QString StepName() const override;

    // The designed controls (owned by the screen), by array index.
    QFrame *Picture2 = nullptr;
    QTabBar *TabStrip1 = nullptr;
    QMap<int, QFrame *> Picture1;
    QPushButton *ShowDetailBtn = nullptr;
    QMap<int, SpreadGrid *> vaSpread1;
    QMap<int, SpreadGrid *> vaSpread2;
    QMap<int, SpreadGrid *> vaSpread3;

    // The tab shown: 1 Common, 2 R, 3 W.
    qint32 currentTab() const { return mlTab; }

    // Asks whether to go on although registers overlap. Yes: true. No:
    // shows tab ActiveTab, puts vSpr's cursor on (ActiveCol, ActiveRow) and
    // returns false.
    bool showRegOverLap(SpreadGrid *vSpr, qint32 ActiveRow, qint32 ActiveCol, qint32 ActiveTab);
    // The overlap test of send and save: true when nothing overlaps or the
    // user chose to go on.
    bool checkDreg();

    // The handlers (the controls' and keys').
    void ShowDetailBtn_Click();
    void TabStrip1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;
    TranslateRules translateRules() const override;
    bool overlapAllows(qint32 command) override;
    QString settingFilePattern() const override;
    void showDetails() override;
    QWidget *focusHome() const override;

private:
    void showCommonSummary();
    void showTabContent(qint32 tab);
    void selectTab(qint32 tab);

    qint32 mlTab = 1;
};
