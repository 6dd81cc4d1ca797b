#pragma once
// The mode screen (step 1 of every mode): Normal, Simple R/W or Compatible,
// each with its description, its picture and the version line of the data
// folder the mode uses. A different mode throws the configuration away
// (the settings go back to the new mode's defaults, both lists are
// emptied); the mode already chosen, chosen again, changes nothing. Raises
// ToNextPage with 6, 7 or 10. A file dropped on the screen goes to the
// owner.
#include "shell/contract/StepScreen.h"

#include <QMap>
#include <QString>
#include <functional>

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class uscModeSelect : public StepScreen
{
    Q_OBJECT
public:
    explicit uscModeSelect(QWidget *parent = nullptr);
    ~uscModeSelect() override;

    qint32 StepNo() const override { return 1; }
    QString StepName() const override;

    // The first line of folder & "/Version.txt", "" when there is none; the
    // application hands in the start-up module's reader. Unset, every
    // version line stays empty.
    std::function<QString(const QString &folder)> readVersionFile;

    // The designed controls (owned by the screen), by mode index.
    QMap<int, QPushButton *> Command1;
    QMap<int, QRadioButton *> Option1;
    QLabel *Label1 = nullptr;
    QMap<int, QLabel *> Label2;
    QMap<int, QLabel *> Label3;
    QMap<int, QLabel *> Image1;
    QMap<int, QFrame *> Shape1;
    QLabel *Logo = nullptr;

    void Option1_Click(int index);
    void Command1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void layoutScreen(qint32 lHeight, qint32 lWidth) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *m_group = nullptr;
};
