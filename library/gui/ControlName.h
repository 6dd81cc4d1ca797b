#pragma once
// How a window's controls are named in the language and position files. A
// control's name is its objectName; a member of a control array also carries
// its index in the dynamic property "ctlIndex" (a single control has none and
// counts as index 0 in keys). Keys are built here, in one place:
//   window key   the window's objectName            ("frmMain")
//   control key  window & "-" & control & "-" & index ("frmMain-Label1-5",
//                "frmMain-Timer1-0")
#include <QString>

class QObject;

class ControlName
{
public:
    // Name of the dynamic property holding a control's array index.
    static const char *const IndexProperty;

    // Names ctl (objectName) and, for index >= 0, makes it member `index` of
    // a control array; index < 0 takes it out of any array. Null is ignored.
    static void setName(QObject *ctl, const QString &name, int index = -1);
    // The control's array index; -1 when it is not in an array (or is null).
    static int index(const QObject *ctl);
    // The index as it appears in keys: the array index, or 0.
    static int keyIndex(const QObject *ctl);

    // window & "-" & control & "-" & index.
    static QString controlKey(const QString &window, const QString &control, int index);
    // The control key of ctl on the window named `window` ("" for null).
    static QString controlKey(const QString &window, const QObject *ctl);

    // The name under which settings of a control are kept: the objectName of
    // the nearest widget above it (itself excluded) that is a window or a
    // step screen (a Translatable). "" when there is none.
    static QString holderName(const QObject *ctl);
};
