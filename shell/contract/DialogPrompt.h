#pragma once
// The settings object's yes/no question (whether to drop the Simple R/W
// lists) as a message box of the library's dialogs, so that the dialog
// provider tests install answers it too.
#include "model/UserPrompt.h"

class DialogPrompt : public UserPrompt
{
public:
    // Yes and No, the exclamation icon, Yes the default; true for Yes. A
    // box that cannot be shown answers No.
    bool askYesNo(const QString &sPrompt, const QString &sTitle) override;
};
