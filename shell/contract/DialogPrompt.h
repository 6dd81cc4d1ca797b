#pragma once
// The yes/no questions of the program as message boxes of the library's
// dialogs, so that the dialog provider tests install answers them too: the
// settings object's question (whether to drop the Simple R/W lists) and the
// screens' question about registers used twice.
#include "model/UserPrompt.h"

class QWidget;

class DialogPrompt : public UserPrompt
{
public:
    // Yes and No, the exclamation icon, Yes the default; true for Yes. A
    // box that cannot be shown answers No.
    bool askYesNo(const QString &sPrompt, const QString &sTitle) override;
    // "Areyousuretheaddressisaduplicate", titled "AddressCheck", asked the
    // same way over owner: true for Yes (go on although registers overlap).
    static bool askOverlapGoOn(QWidget *owner);
};
