#pragma once
// The connection check of the screens that offer one (the start screen,
// the confirmation screens): the port list's choice remembered in the
// program INI (COMM/LastCOMIndex), the connect command alone on that port,
// its reply judged by the settings object (which keeps the device's version
// whatever the status says), the port closed again whatever happened.
#include <QString>

class QComboBox;
class clsCommonData;
class frmComm;

class ConnectionCheck
{
public:
    struct Result {
        bool accepted = false;
        // The device path and the system's reason when the port did not
        // open; "" otherwise.
        QString portError;
    };

    // Checks on the port chosen in ports (list index n is COMn+1). With no
    // choice the first port is chosen (port 0 does not exist), and the list
    // shows it. The choice is stored before the check, also when it fails.
    static Result run(QComboBox &ports, clsCommonData &data, frmComm &link);
    // The list index stored by the last check (default "0", written into
    // the INI when missing only with writeDefault), or -1 when it is no index
    // of a list of `count` entries.
    static int lastPortIndex(int count, bool writeDefault = false);
};
