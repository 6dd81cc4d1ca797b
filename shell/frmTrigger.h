#pragma once
// The trigger-flag list: page 1/2 of the trigger area's register map. It
// shows the fourteen trigger registers from the trigger address, two grid
// rows each: the register's item and address, and for each of its 16 bits
// the device the bit stands for and whether that device is configured.
// The registers group into four areas, which the legend lines A-D name:
// trigger operation (registers 0-3), program-controller patterns (4-7),
// program-controller model (8-9) and completion (10-13). In Simple R/W mode
// area A holds the retry triggers and area B is unused; area C is shown
// only for a device version between 0 and the lowest version of the
// extended commands (Simple R/W mode: always). F7 leads to the table list,
// F10 closes. See RegisterMapView for the frame.
#include "RegisterMapView.h"

class clsCommonData;

class frmTrigger : public RegisterMapView
{
    Q_OBJECT
public:
    // Makes the view loaded from the arguments (see showModal), hidden.
    frmTrigger(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg, bool bSimple = false,
               float sVer = 1.15f);

    // Shows the view modally over Owner's window and returns 0 when it has
    // closed. lDmax: the device count; lDReg: the first trigger register;
    // sVer: the device version (0 while none is known).
    static qint32 showModal(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg,
                            bool bSimple = false, float sVer = 1.15f);

    // The short names of the two program-controller model series that the
    // legend of area C gives for the codes 0 and 1.
    static QString seriesName(int code);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Text1 = nullptr;

private:
    void blankRows(int a);
};
