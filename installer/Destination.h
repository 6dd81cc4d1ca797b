#pragma once
// Where Data extracts to: folder macros, the rules that turn the typed or
// configured text into a folder, and the fresh folder for "%temp%".
#include "installer/InstallerTexts.h"

#include <string>
#include <vector>

class Destination
{
public:
    // Expands a leading "%name%": "Desktop", "MyDocuments" and "temp" (names
    // compared with case) become the user's desktop, documents and temporary
    // folders; any other name expands to nothing. A text without a leading
    // macro is returned unchanged.
    static std::string expandMacros(const std::string &text);

    // Resolves text against the archive's folder archiveFolder (absolute,
    // ending in "/"). Both "\" and "/" separate folders. Returns false when
    // text cannot be used (too many "..", or one of * ? " < > |) and sets
    // why when given: the caller asks again from the archive's folder. On
    // success out is absolute, lexically clean and ends in "/".
    static bool resolve(const std::string &text, const std::string &archiveFolder, std::string &out,
                        InstallerTexts::Refusal *why = nullptr);

    // The folders the destination dialog offers while typed is typed: the
    // sub-folders of typed's folder part (up to its last "/" or "\",
    // relative parts taken as resolve() takes them; none: archiveFolder)
    // whose names begin with the rest, "." and ".." and hidden ones left
    // out, each as the folder part as typed & the name, sorted. A text
    // starting with two backslashes (a network path) has none.
    static std::vector<std::string> completions(const std::string &typed, const std::string &archiveFolder);

    // The archive's file name without its extension and trailing blanks:
    // the folder name the destination dialog offers.
    static std::string baseName(const std::string &archivePath);

    // A new folder of our own in the temporary folder, named "~" & the
    // archive's file name with a random ending (never one that existed
    // before). Returns "" when it cannot be created.
    static std::string makeTempFolder(const std::string &archiveFileName);

    // The folder part of path with a trailing "/" ("/" for a bare name's
    // current folder is the current working folder).
    static std::string folderOf(const std::string &path);
};
