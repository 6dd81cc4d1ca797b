#pragma once
// PLC register addresses as the screens, reports and setting files show
// them. An address is held as a plain number; the two program-wide register
// kinds (gTrigRegKind, gDataRegKind in library/mdlGlobals) only decide how
// it is written and read as text:
//
//   kind 1      "W" registers, upper-case hexadecimal without prefix or
//               leading zeros (200 is "C8")
//   any other   "D" registers, decimal
//
// Only an address the user enters is kept to 0..32000 (normalizeAddress);
// an address computed from others (next word, table ends, placements) may
// run past 32000 and is shown as it is.
//
// The PLC makers are numbered 0 Mitsubishi, 1 Omron, 2 Keyence; only a
// Mitsubishi PLC has "W" registers, so with any other the label is "D"
// even when the numbers are shown in hexadecimal.
//
// Everything here is a pure function of its arguments and returns a value
// the caller owns; nothing fails outward.
#include <QString>

// Highest address an entered address is kept to.
constexpr qint32 kMaxRegAddress = 32000;

// lValue in hexadecimal when isHex is 1 (a negative value gives its 32-bit
// two's-complement digits: -1 is "FFFFFFFF"), otherwise in decimal.
QString formatAddress(qint32 isHex, qint32 lValue);

// The number sValue denotes. With isHex 1: one to eight hexadecimal digits
// in either case, blanks around them allowed; eight digits are a 32-bit
// pattern ("FFFFFFFF" is -1). Otherwise the program's tolerant whole-number
// reading (blanks allowed, a fraction rounded to the nearest whole number,
// a half to the even one). defVal when the text does not convert (empty, a
// character outside the radix, a prefix such as "0x" or "W", a value beyond
// 32 bits).
qint32 parseAddress(qint32 isHex, const QString &sValue, qint32 defVal);

// parseAddress, then kept to 0..32000, then formatAddress of the result.
QString normalizeAddress(qint32 isHex, const QString &sValue, qint32 defVal);

// The register label of a kind: "D" for kind 0 and "W" for kind 1 with a
// Mitsubishi PLC (lPLC 0), the empty text for any other kind there; "D"
// with every other PLC value.
QString getRegLabel(qint32 lPLC, qint32 lRegKind);

// Label and address text, as reports and views show a register: "D600",
// "W258".
QString getRegText(qint32 lPLC, qint32 lRegKind, qint32 lAddress);

// A bit of a register: getRegText & "." & the bit position ("D601.3").
QString getRegBitText(qint32 lPLC, qint32 lRegKind, qint32 lAddress, qint32 lBit);

// sText read by the program's tolerant whole-number conversion (the one
// behind ToLong): true and the number in lValue when the text is one, false
// and lValue untouched when it is not.
bool readWholeNumber(const QString &sText, qint32 &lValue);
