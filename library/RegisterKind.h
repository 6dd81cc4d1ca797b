#pragma once
// The two register kinds of the program (gTrigRegKind, gDataRegKind): how
// an address is written and which letter stands before it.
#include <QtGlobal>

namespace RegisterKind {
constexpr qint32 Decimal = 0; // "D" registers, decimal addresses
constexpr qint32 Hex = 1;     // "W" registers, hexadecimal addresses
} // namespace RegisterKind
