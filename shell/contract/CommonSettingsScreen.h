#pragma once
// What the two common settings screens (step 2 of Normal/Compatible and of
// Simple R/W) share: the register-kind options (Mitsubishi only), the
// device count with its arrows, the address fields, the register map's
// controls and the function-key row.
//
// The register kinds are stored in the program-wide kinds at once. While the
// device count is edited only the working count the table ends follow
// changes; the count itself is stored, kept to 1..31, when a function-key
// button is pressed. Fewer instruments than stored leave list entries of
// devices that are gone: the lists are offered for clearing, and No keeps
// the count as it was.
#include "shell/contract/StepScreen.h"

#include <QMap>
#include <QString>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

class CommonSettingsScreen : public StepScreen
{
    Q_OBJECT
public:
    ~CommonSettingsScreen() override;

    // The designed controls both screens have (owned by the screen), by
    // array index.
    QFrame *Frame2 = nullptr;
    QGroupBox *fTrig = nullptr;
    QMap<int, QRadioButton *> oTrig;
    QGroupBox *fData = nullptr;
    QMap<int, QRadioButton *> oData;
    QLabel *Label1 = nullptr;
    QFrame *FrameProCon = nullptr;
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

    // The handlers both screens share.
    void oTrig_Click(int index);
    void oData_Click(int index);
    void Text1_Change();
    void UpDown1_Change();
    void Text1_LostFocus();
    void Command1_Click(int index);
    // Stores the address typed into Text2(index), checked, and shows the
    // stored value again.
    void Text2_LostFocus(int index);

protected:
    // How a count left in Text1 is written back: only when it was out of
    // 1..31 (Normal/Compatible keeps "05" as typed), or always as the plain
    // number it stands for (Simple R/W).
    enum class CountEcho { OutOfRangeOnly, Always };
    CommonSettingsScreen(const QString &screenName, CountEcho echo, QWidget *parent);

    // Brings the screen in line with the settings after a change.
    virtual void refreshScreen() = 0;
    // Stores text, checked, as the address of the screen's field
    // Text2(index) other than the trigger block (0) and the status area
    // (3); false when the screen has no such field.
    virtual bool storeAddress(int index, const QString &text) = 0;

    // The PLC maker options (Mitsubishi, Omron, Keyence) in a frame on
    // m_page; a click runs handler with the option's index.
    QGroupBox *addMakerFrame(QMap<int, QRadioButton *> &opts, const char *frameName, const char *optName,
                             std::function<void(int)> handler);
    // FrameProCon: the program-controller question in Label2(titleIndex)
    // with the note Label2(noteIndex) under it, and the options "する" and
    // "しない"; a click runs handler with the option's index.
    void addProConFrame(QMap<int, QRadioButton *> &opts, const char *optName, int titleIndex, int noteIndex,
                        const char *note, std::function<void(int)> handler);
    // The program-controller option index (0 "する") into the settings.
    void storeProConOption(int index);

    // The register-kind options "D" and "W" in a frame of their own on
    // Frame2; a click runs handler with the option's index.
    QGroupBox *addKindFrame(QMap<int, QRadioButton *> &opts, const char *frameName, const char *caption,
                            const char *optName, std::function<void(int)> handler);
    // Label1, the red note on the W kind, on Frame2.
    void addKindNote();
    // Lays fTrig, fData and Label1 out on Frame2.
    void arrangeKinds();
    // The device-count row (Label2(0), Text1, UpDown1) at the end of column.
    void addCountRow(QVBoxLayout *column);
    // The read-only register fields DecriptionData(0..16) on parent.
    void addMapFields(QWidget *parent);
    // The function keys F6, F7, F10, the logo and the file drop.
    void addStepKeys();
    // The address field Text2(index) on parent, committed by
    // Text2_LostFocus.
    void addAddressField(QWidget *parent, int index);

    // Showing the screen takes the stored count into Text1 and the
    // settings into the controls, and lets F7 run again.
    void showEvent(QShowEvent *event) override;

    void layoutScreen(qint32 lHeight, qint32 lWidth) override;
    void setUpDownQuietly(int value);
    // setChecked raises no click: choosing by code runs no handler.
    static void choose(const QMap<int, QRadioButton *> &options, int index);

    QFrame *m_page = nullptr;

private:
    CountEcho m_echo;
};
