#pragma once
// Where the current values of the system colours come from. A colour value
// from hexadecimal 80000000 up names system colour (value & 0xFF) — scroll
// bars, button face, tool-hint background... — whose real value is the
// desktop's. The core library knows only fixed defaults; the GUI part hands
// in a source that reads the application's palette.
#include <QtGlobal>

class SystemColorSource
{
public:
    virtual ~SystemColorSource() = default;
    // The current value of system colour `index` (0..24) as a colour value
    // (red in the low byte, then green, then blue). False when this source
    // cannot tell; the caller then uses the fixed default.
    virtual bool systemColor(int index, quint32 &value) const = 0;
};
