#pragma once
// A yes/no question the model has to put to the user (whether to drop the
// Simple R/W lists). The shell answers it with a message box; tests answer
// it themselves. The model needs no widgets for it.
#include <QString>

class UserPrompt
{
public:
    virtual ~UserPrompt() = default;

    // Shows sPrompt under sTitle with the buttons Yes and No and the
    // exclamation icon; true when the user chose Yes.
    virtual bool askYesNo(const QString &sPrompt, const QString &sTitle) = 0;
};
