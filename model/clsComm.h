#pragma once
// Frame helpers shared by the serial link and the command builders.
//
// A frame on the wire is STX, the two-digit command code, ",", the
// direction ("1" write, "0" read), ",", the data fields each followed by
// ",", ETX, two block-check digits and CR LF. Frames are bytes: every
// character a frame of this program holds is ASCII, and the block check is
// a sum of byte values, so nothing here goes through QString.
//
// The class holds no state besides the control characters; every instance
// behaves the same, and all members accept any input.
#include <QByteArray>
#include <QList>

class clsComm
{
public:
    clsComm();
    clsComm(const clsComm &) = default;
    // Instances are interchangeable, so assigning one changes nothing.
    clsComm &operator=(const clsComm &) { return *this; }

    const QByteArray vbAck; // code 6
    const QByteArray vbNak; // code 21
    const QByteArray vbEnq; // code 5
    const QByteArray vbStx; // code 2
    const QByteArray vbEtx; // code 3
    const QByteArray vbNul; // code 0

    // The readable form of a frame for the traffic log: each control
    // character becomes "[ACK]", "[ENQ]", "[ETX]", "[NAK]", "[STX]",
    // "[NUL]", "[CR]" or "[LF]"; every other byte is kept as it is (a reply
    // may hold anything, so the caller decodes the result for the log).
    QByteArray ToLogStr(const QByteArray &sLog) const;

    // lData in decimal ("-" for a negative value), prefixed with "0000",
    // of which the last Pad characters are returned: zero-filled to Pad
    // characters, at most four zeros added, and a longer number keeps only
    // its last Pad characters. Pad of 0 or less gives the empty text.
    QByteArray PadNum(qint32 lData, qint32 Pad) const;

    // strData followed by its block check and CR LF. The check is the 8-bit
    // sum of the byte values from the second byte through the last (for a
    // frame: everything after STX up to and including ETX), written as two
    // upper-case hexadecimal digits, the low nibble first. The caller passes
    // STX through ETX; nothing else is added. The empty text gives "00" CR LF.
    QByteArray AddBccStr(const QByteArray &strData) const;

    // True when sMsg is exactly the text up to its first ETX followed by
    // that text's block check and CR LF: lower-case digits, a missing CR LF
    // or anything after it fail. A text without ETX passes only when it is
    // "00" CR LF. The serial link turns False into its error code 2.
    bool CheckBCC(const QByteArray &sMsg) const;

    // Cleans the elements of a reply split at every ",": in each element,
    // every STX, ETX, ENQ, CR and LF is removed, one kind after the other,
    // with blanks (code 32 only) trimmed from both ends after each. An
    // element that held only ETX, the block check and CR LF is left as the
    // two block-check digits.
    void CleanRespArray(QList<QByteArray> &elements) const;
};
