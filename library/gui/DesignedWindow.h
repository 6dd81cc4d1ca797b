#pragma once
// A window that names its designed controls, in design order, for the
// language file. tranForm visits exactly these (never a walk over the
// window's children: that would reach Qt's own helper widgets and the inside
// of step screens, and write keys for them). Each control carries its name
// (objectName) and, when it belongs to a control array, its index (see
// ControlName).
#include <QList>

class QObject;

class DesignedWindow
{
public:
    virtual ~DesignedWindow() = default;
    // The controls in design order. Widgets, timers and actions alike; the
    // window keeps ownership. Null entries are skipped.
    virtual QList<QObject *> designedControls() const = 0;
};
