#include "DialogPrompt.h"

#include "library/gui/clsLibraryGui.h"

namespace {
constexpr qint32 kYesNoExclamation = 4 + 48;
constexpr qint32 kYes = 6;
} // namespace

bool DialogPrompt::askYesNo(const QString &sPrompt, const QString &sTitle)
{
    return gLibGui().showMessage(sPrompt, kYesNoExclamation, sTitle) == kYes;
}
