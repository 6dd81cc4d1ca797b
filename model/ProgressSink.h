#pragma once
// Where a long-running model operation (reading a setting file) shows its
// progress: the shell's progress window, or the splash while the main
// window is still starting. The model only talks to this interface, so it
// needs no widgets; the shell plugs its windows in.
#include <QString>

class ProgressSink
{
public:
    virtual ~ProgressSink() = default;

    // Opens the display with a title line and a maximum, value 0. A display
    // that is already on screen (the splash) may ignore both.
    virtual void showModeless(const QString &sTitle, qint32 lMax) = 0;
    // Shows the text on the display's sub-title line.
    virtual void SetSubTitle(const QString &sTitle) = 0;
    virtual qint32 Value() const = 0;
    // A value above the maximum raises the maximum (as the shell's windows
    // do); the display never refuses a value.
    virtual void setValue(qint32 lValue) = 0;
    virtual qint32 Max() const = 0;
    // Ends the display.
    virtual void FormClose() = 0;
};
