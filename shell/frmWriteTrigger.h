#pragma once
// The write-trigger list of a Compatible configuration: the area from the
// write-trigger start address, register by register. Two reserved
// registers come first, then five per instrument with which the PLC writes
// one parameter to it: completion code (1 write success, 2 write failure),
// trigger (the PLC sets 1 to write), reference number of the parameter,
// number of data words (at most 32) and position of the data relative to
// the start of the write-data area. Each register takes two grid rows.
// F10 closes. See RegisterMapView for the frame.
#include "RegisterMapView.h"

class clsCommonData;

class frmWriteTrigger : public RegisterMapView
{
    Q_OBJECT
public:
    // Makes the view loaded from the arguments (see showModal), hidden.
    frmWriteTrigger(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg);

    // Shows the view modally over Owner's window and returns 0 when it has
    // closed. lDmax: the device count, taken as 0..31; lDReg: the first
    // register of the area.
    static qint32 showModal(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg);

    // Grid rows per device and registers per device.
    static constexpr int kRowsPerDevice = 10;
    static constexpr int kRegsPerDevice = 5;

    QLabel *Label1 = nullptr;
};
