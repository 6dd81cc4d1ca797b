#pragma once
// The CSV report of a configuration: one layout per mode (Normal, Simple
// R/W, Compatible), the common settings first, then one row per screen row
// of every instrument with the register it lands on, and in Simple R/W
// mode the two lists. cp932, CR LF after every line; a text field is
// quoted with an inner double quote doubled, a number is bare, a missing
// value is nothing at all. Labels are the translations of their English
// keys.
//
// A report is output only; nothing reads it back.
#include <QByteArray>
#include <QString>

class clsCommonData;

class ReportCsv
{
public:
    // The whole report of the object's current mode; empty for a mode
    // outside 0..2.
    static QByteArray build(clsCommonData &data);
    // The mode layouts, each complete.
    static QByteArray SaveNormalCSV(clsCommonData &data);
    static QByteArray SaveSimpleCSV(clsCommonData &data);
    static QByteArray SaveCompatiCSV(clsCommonData &data);
    // The instrument rows of devices 1..count. An instrument whose type
    // cannot be resolved contributes no rows.
    static QByteArray SaveDeviceData(clsCommonData &data);
    // Translated "Mitsubishi", "Omron", "Keyence" for PLC 0, 1, 2; "" for
    // any other value.
    static QString GetPLCTypeName(qint32 lPLC);

    // Writes bytes to sFileName through a temporary file beside it that is
    // renamed over it once complete, so a failure leaves no half-written
    // file and an existing file as it was. False when it could not;
    // errorString() says why.
    bool writeFile(const QString &sFileName, const QByteArray &bytes);
    QString errorString() const { return msError; }

private:
    QString msError;
};
