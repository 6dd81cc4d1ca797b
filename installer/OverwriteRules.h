#pragma once
// Whether an existing file gives way to an archive entry: no questions
// replaces, newer-only replaces only older files, otherwise the user is
// asked and may change both choices for the rest of the run.
#include "installer/ExtractShared.h"
#include "installer/InstallerUi.h"

class OverwriteRules
{
public:
    enum class Action { Replace, Skip, Cancel };

    // Decides for record (the existing file and the entry). May ask through
    // ui (between animation off and on again), and sets shared.noQuestions
    // or shared.newerOnly when the answer says so.
    static Action decide(const InstallerUi::ReplaceRecord &record, ExtractShared &shared, InstallerUi &ui);
    // The newer-only rule: the existing file is strictly older than the
    // entry, compared in whole seconds (MS-DOS times step by two seconds).
    static bool existingIsOlder(int64_t existingTime, int64_t entryTime);
};
