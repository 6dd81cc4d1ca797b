#include "DialogPrompt.h"

#include "library/clsLibrary.h"
#include "library/gui/MessageStyle.h"
#include "library/gui/clsLibraryGui.h"

bool DialogPrompt::askYesNo(const QString &sPrompt, const QString &sTitle)
{
    return gLibGui().showMessage(sPrompt, MessageStyle::YesNoExclamation, sTitle) == MessageStyle::AnswerYes;
}

bool DialogPrompt::askOverlapGoOn(QWidget *owner)
{
    return gLibGui().showMessage(gLib().tranStr(QStringLiteral("Areyousuretheaddressisaduplicate")),
                                 MessageStyle::YesNoExclamation, gLib().tranStr(QStringLiteral("AddressCheck")),
                                 QString(), 0, owner)
        == MessageStyle::AnswerYes;
}
