#include "installer/OverwriteRules.h"

bool OverwriteRules::existingIsOlder(int64_t existingTime, int64_t entryTime)
{
    constexpr int64_t kSecond = 10000000;
    return existingTime / kSecond < entryTime / kSecond;
}

OverwriteRules::Action OverwriteRules::decide(const InstallerUi::ReplaceRecord &record, ExtractShared &shared,
                                              InstallerUi &ui)
{
    if (shared.noQuestions)
        return Action::Replace;
    if (!shared.newerOnly) {
        ui.animation(false);
        bool newer = false;
        const int answer = ui.askReplace(record, newer);
        ui.animation(true);
        if (newer) {
            shared.newerOnly = true;
        } else {
            switch (answer) {
            case InstallerUi::Yes:
                return Action::Replace;
            case InstallerUi::YesToAll:
                shared.noQuestions = true;
                return Action::Replace;
            case InstallerUi::No:
                return Action::Skip;
            default:
                return Action::Cancel;
            }
        }
    }
    return existingIsOlder(record.existingTime, record.entryTime) ? Action::Replace : Action::Skip;
}
