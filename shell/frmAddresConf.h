#pragma once
// The completion-code and read-trigger view: how the KV4D uses two
// consecutive PLC registers as bit fields with one bit per instrument, the
// first register for devices 1..15 (bits 15..1; bit 0 carries none) and the
// second for devices 16..31. It shows either the completion codes or the
// read triggers of a Simple R/W configuration.
//
// Unlike the other register-map views it does not block its caller: the
// owner's window is disabled while the view is open and enabled again when
// the view goes, however it goes (F10, the button, the window's close
// button, its destruction). F10 only closes. See RegisterMapView.
#include "RegisterMapView.h"

class clsCommonData;

class frmAddresConf : public RegisterMapView
{
    Q_OBJECT
public:
    // Makes the view loaded from the arguments (see showModal), hidden.
    frmAddresConf(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg,
                  bool bCompCode = false);
    // Enables the owner's window again when this view disabled it.
    ~frmAddresConf() override;

    // Shows the view over Owner's window without waiting, disables that
    // window and returns 0 at once; the view deletes itself when closed.
    // lDReg: the first of the two registers; bCompCode: completion codes
    // (true) or read triggers. The view is a child of Owner's window.
    static qint32 showModal(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg,
                            bool bCompCode = false);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr;

private:
    void releaseOwner();
    QPointer<QWidget> m_disabled;
};
