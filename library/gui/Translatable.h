#pragma once
// A screen that applies the language file to itself and to its own child
// controls. tranForm calls translate() for every such screen that sits among
// a window's designed controls, handing it the INI object that is open on
// the current language file; the screen neither opens nor closes it.
class clsINI;

class Translatable
{
public:
    virtual ~Translatable() = default;
    // Reads (and writes back, where missing) the screen's keys through oIni.
    // Nothing is returned; a value a control cannot take leaves it as it was.
    virtual void translate(clsINI &oIni) = 0;
};
