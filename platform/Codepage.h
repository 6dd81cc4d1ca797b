#pragma once
// The Windows Japanese ANSI code page (cp932) that every text file, log,
// name and frame of the program uses. Conversions never fail: a character
// cp932 cannot hold becomes "?", and so does a byte sequence that is not
// valid cp932.
#include <QByteArray>
#include <QString>

class Codepage
{
public:
    // Encodes text as cp932. The JIS-style wave dash, minus, double bar and
    // not sign are first replaced by the forms cp932 holds (〜 → ～ ...).
    static QByteArray toAnsi(const QString &text);
    // Decodes cp932 bytes. A lead byte cut off at the end becomes "?".
    static QString fromAnsi(const QByteArray &bytes);
    // The replacement used above, exposed for callers that normalise text
    // before comparing it with decoded file contents.
    static QString normalise(const QString &text);
    // True for a byte that starts a double-byte cp932 character; cuts and
    // splits of cp932 text go by it so no character is torn in half.
    static bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
};
