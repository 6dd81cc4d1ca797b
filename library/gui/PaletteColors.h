#pragma once
// The system colours read from the application's palette, so a colour named
// "vbButtonFace" or "vbInfoBackground" matches what the desktop shows.
#include "library/SystemColorSource.h"

class PaletteColors : public SystemColorSource
{
public:
    // False without a running GUI application (or for an index outside
    // 0..24).
    bool systemColor(int index, quint32 &value) const override;
};
