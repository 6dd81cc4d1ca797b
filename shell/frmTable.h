#pragma once
// The trigger-table list: page 2/2 of the trigger area's register map. For
// every configured device it shows the three registers the device owns in
// the write table (trigger address + 20 on) and the three in the read table
// (trigger address + 120 on), with what each register means: in Simple R/W
// mode one row per register (pattern number, pattern count, pattern-table
// address), in Normal mode two rows per register, for an ordinary parameter
// and for a program-controller pattern. F6 leads back to the trigger-flag
// list, F10 closes. See RegisterMapView for the frame.
#include "RegisterMapView.h"

class clsCommonData;

class frmTable : public RegisterMapView
{
    Q_OBJECT
public:
    // Makes the view loaded from the arguments (see showModal), hidden.
    frmTable(StepOwner *Owner, const clsCommonData &CommonData, bool bReadTable, qint32 lDeviceCount,
             qint32 lDTrigger, bool bSimple = false);

    // Shows the view modally over Owner's window and returns when it has
    // closed. lDeviceCount: the device count, taken as 0..31 (a count from
    // a damaged file must not make a huge grid); lDTrigger: the first
    // trigger register. Both tables are shown whatever bReadTable says.
    static void showModal(StepOwner *Owner, const clsCommonData &CommonData, bool bReadTable, qint32 lDeviceCount,
                          qint32 lDTrigger, bool bSimple = false);

    // Rows per device: 3 in Simple R/W mode, 6 in Normal mode.
    static int rowsPerDevice(bool bSimple) { return bSimple ? 3 : 6; }

    QLabel *Label1 = nullptr;
};
