#pragma once
// The write-list and read-list editor of Simple R/W mode: one screen for
// both lists (ScrRWMode 0 the write list, step 4; 1 the read list, step 5).
// Each grid row is one list entry: a category and a parameter of the
// instrument model chosen from the reference dictionary, or a reference
// number typed, bind the entry to the instrument of the selected tab; each
// entry owns the placement register start + row - 1. The screen also sets
// whether the list uses its completion-code (write) or read-trigger (read)
// register and where that register is.
//
// Every edit is stored in the settings object at once; the screen keeps
// only the selected device. Raises ToNextPage with 6, 7 or 10 and
// SubTitleChange with the model of the selected tab's instrument. Dropped
// files are not taken.
#include "shell/contract/StepScreen.h"

#include <QMap>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class SpreadGrid;
class clsRWData;

class uscStepSimple : public StepScreen
{
    Q_OBJECT
public:
    static constexpr int kRows = 200;

    explicit uscStepSimple(QWidget *parent = nullptr);
    ~uscStepSimple() override;

    qint32 StepNo() const override;
    QString StepName() const override;
    // The list grid's header row from the language file (no grid index in
    // its keys); no row labels.
    TranslateRules translateRules() const override;
    void setScrRWMode(qint32 lMode) override { mScrRWMode = lMode; }
    qint32 ScrRWMode() const override { return mScrRWMode; }

    // The designed controls (owned by the screen), by array index.
    QTabBar *TabStrip1 = nullptr;
    SpreadGrid *vaSpread3 = nullptr;
    QLabel *Image1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QMap<int, QRadioButton *> Option1;
    QMap<int, QLineEdit *> Text2;
    QGroupBox *Frame2 = nullptr;
    QMap<int, QLabel *> Label2;
    QMap<int, QLabel *> Label3;
    QMap<int, QLabel *> RegistaRange;
    QMap<int, QPushButton *> Command1;
    QLabel *Logo = nullptr;

    // The device (1..31) of the selected tab.
    qint32 mlCurDevice = 1;

    // The handlers (the controls' and keys'). Cell changes run as the
    // user's edits do; the screen calls them itself where a change of one
    // cell carries over to another.
    void TabStrip1_Click();
    void vaSpread3_Change(int col, int row);
    void Option1_Click(int index);
    void Text2_LostFocus(int index);
    void Command1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool writeList() const { return mScrRWMode == 0; }
    bool readList() const { return mScrRWMode == 1; }
    clsRWData *getRWRow(int r) const;
    qint32 rowDevice(int r) const;
    QString deviceFileTitle(qint32 device) const;
    void initRowCategoryCombo(qint32 device, int r);
    void showRowColors();
    qint32 getUsedRegCount() const;
    void selectTab(int index);

    qint32 mScrRWMode = 0;
};
