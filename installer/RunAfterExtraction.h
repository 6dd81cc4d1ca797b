#pragma once
// The program a configuration block (or "/e:") names to run after the
// extraction, and the clean-up after it. The program is a file this run
// placed in the destination: a relative path that stays inside it, a
// regular file reached without following a link, one of the files just
// extracted. It is started directly with its arguments (no shell in
// between) from its own folder.
#include "installer/InstallerTexts.h"

#include <string>
#include <vector>

class RunAfterExtraction
{
public:
    struct Command
    {
        std::string name;              // the program's path relative to the destination
        std::vector<std::string> args; // word by word
    };

    // Splits the program field: a name holding ".exe" (any case) with more
    // text after it ends there, and the text after ".exe" and one more
    // character holds the arguments; any other name ends at its first
    // blank. The arguments are split into words at blanks; double quotes
    // group words, and nothing is expanded.
    static Command split(const std::string &field);

    // Checks name (see above) against destination (absolute, ending in "/")
    // and the full paths extracted. Returns the program's full path, or ""
    // and sets why.
    static std::string check(const std::string &name, const std::string &destination,
                             const std::vector<std::string> &extracted, InstallerTexts::Refusal &why);

    // Starts the checked program path with args in path's folder. When
    // wait is set, returns once it has ended; otherwise it goes on alone.
    // Returns false and sets error when it could not be started.
    static bool start(const std::string &path, const std::vector<std::string> &args, bool wait,
                      std::string &error);

    // Deletes the listed files (full paths below destination; never
    // through a link) and then, when removeFolder is set, the empty
    // folders below destination and destination itself. Returns false and
    // sets error (naming what stayed) when something could not go.
    static bool cleanUp(const std::string &destination, const std::vector<std::string> &files, bool removeFolder,
                        std::string &error);
};
