#pragma once
// The program a configuration block (or "/e:") names to run after the
// extraction, and the clean-up after it. The program is a file this run
// placed in the destination: a relative path that stays inside it, a
// regular file reached without following a link, the very file just
// extracted (not one renamed over it since). It is started through the
// descriptor that was checked, directly with its arguments (no shell in
// between), from its own folder.
#include "installer/InstallerTexts.h"
#include "installer/SafeFiles.h"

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

    // The program as checked: its full path, and the file itself and its
    // folder, open. Both descriptors close when it goes.
    struct Program
    {
        std::string path;
        int fd = -1;
        int folderFd = -1;
        Program() = default;
        ~Program();
        Program(const Program &) = delete;
        Program &operator=(const Program &) = delete;
        bool isOpen() const { return fd >= 0; }
    };

    // Checks name (see above) against destination (absolute, ending in
    // "/"), the full paths extracted and what each of them was when it was
    // written (ids, same order). The file is opened once, without following
    // a link, and must be the very file this run wrote. Returns true with
    // program filled (and the file given its owner's execute permission);
    // false with why set and program closed.
    static bool check(const std::string &name, const std::string &destination,
                      const std::vector<std::string> &extracted, const std::vector<SafeFiles::FileId> &ids,
                      Program &program, InstallerTexts::Refusal &why);

    // Starts the checked program, exactly the file open in it, with args
    // word by word in its own folder. When wait is set, returns once it has
    // ended and then every process it started has ended too, or 3 s after
    // its end while some still run (31 s when it had ended within 100 ms
    // of its start): leftRunning, when given, tells which. Otherwise it
    // goes on alone. Returns false and sets error when it could not be
    // started.
    static bool start(const Program &program, const std::vector<std::string> &args, bool wait, std::string &error,
                      bool *leftRunning = nullptr);

    // Deletes the listed files (full paths below destination; never
    // through a link) and then, when removeFolder is set, the empty
    // folders below destination and destination itself. Returns false and
    // sets error (naming what stayed) when something could not go.
    static bool cleanUp(const std::string &destination, const std::vector<std::string> &files, bool removeFolder,
                        std::string &error);
};
