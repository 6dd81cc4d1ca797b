#pragma once
// One entry of the Simple R/W write list or read list: the instrument it
// addresses, the parameter and its reference number, and its data address.
// A new entry holds 0 and empty texts.
#include <QString>

class clsRWData
{
public:
    qint32 No = 0;         // entry number, kept in the setting file
    qint32 Mode = 0;       // 0 write list, 1 read list
    qint32 DevNo = 0;      // device number 1..31; 0: the entry is not in use
    QString DevName;       // DeviceName of that device, order prefix included
    QString ParamName;
    QString RefNo;         // reference number as text
    QString mDAddress;     // data address in decimal

    // "" when DevNo is 0; otherwise DevNo in two digits, "/" and
    // GetDeviceName ("05/VC31").
    QString GetDeviceLabel() const;
    // DevName without its first three characters; "" when it is shorter.
    QString GetDeviceName() const;

    // mDAddress in the data-register kind; "" when mDAddress is no number.
    QString DAddress() const;
    // Parses sValue in the data-register kind with the number in mDAddress
    // as the fallback and stores the result in decimal; changes nothing
    // while mDAddress is no number (as in a new entry).
    void setDAddress(const QString &sValue);
};
