#pragma once
// What a step screen may ask of the window that hosts it. The main window
// implements it; the screens see the main window only through this, so they
// build without the shell (and tests host them on a small stand-in).
//
// Every member runs on the GUI thread, returns nothing and reports nothing
// to its caller: a request the owner cannot or will not honour (a file that
// is not a setting file, a hand-over during a transfer) is refused quietly
// and logged by the owner.
#include <QString>

class QWidget;

class StepOwner
{
public:
    virtual ~StepOwner() = default;

    // Opens a setting file handed over by a screen (a file dropped on it):
    // sCommand is its path, possibly in double quotes. The owner decides
    // whether it loads it and which step it shows afterwards.
    virtual void CheckCommand(const QString &sCommand) = 0;
    // Shows the current step again with fresh titles and texts (after a
    // language switch). Never starts a transfer.
    virtual void RefreshForm() = 0;
    // The register-map views, modal over the owner window. bSimple: the
    // Simple R/W layout of the trigger registers.
    virtual void ShowTrigger(bool bSimple = false) = 0;
    virtual void ShowTable(bool bSimple = false) = 0;
    // The completion-code and the read-trigger views (Simple R/W).
    virtual void ShowCompCode() = 0;
    virtual void ShowReadTrigger() = 0;
    // The about box, modal over the owner window (a click on a screen's logo).
    virtual void ShowVersion() = 0;
    // The owner's window, as the parent of dialogs a screen opens itself.
    // Owned by the owner; nullptr when it has none.
    virtual QWidget *ownerWindow() = 0;

    // What the about box asks of the owner:
    // the language file applied again to the owner's window and screens
    // (after a language switch);
    virtual void translateWindow() = 0;
    // why the per-user data folder cannot be reset now ("" when it can);
    virtual QString busyReason() const = 0;
    // the reset of the per-user data folder: false when it was refused or
    // failed (the owner has told the user why).
    virtual bool refreshUserData() = 0;
};
