#pragma once
// Where an archive entry may go: its name cleaned and split into folders
// and a file name that can only lie below the destination.
#include <string>
#include <vector>

class EntryTarget
{
public:
    enum class Kind {
        File,    // folders + file
        Folder,  // folders only (a directory entry, or a name ending in a separator)
        Invalid, // refused: shown as "invalid filename" and skipped
    };
    struct Split
    {
        Kind kind = Kind::Invalid;
        std::vector<std::string> folders;
        std::string file;
        std::string display; // the cleaned path, "/" between parts (for the progress line)
    };

    // Splits entryPath on both "\" and "/", dropping empty, "." and ".."
    // parts. Invalid: a name that is empty after trimming trailing blanks,
    // holds NUL or any of : * ? " < > |, or leaves no part for a file.
    // isDirectoryEntry makes every part a folder.
    static Split split(const std::string &entryPath, bool isDirectoryEntry);
    // destination (ending in "/") & the parts.
    static std::string join(const std::string &destination, const Split &s);
    // True when path lies strictly below or at folder, compared part by
    // part after lexical normalisation.
    static bool isUnder(const std::string &folder, const std::string &path);
    // The parts of a "/" path after lexical normalisation: empty and "."
    // parts dropped, ".." taking back the part before it (never above the
    // root).
    static std::vector<std::string> normalParts(const std::string &path);
};
