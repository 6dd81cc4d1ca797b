#pragma once
// Data's string table in English and Japanese, our own messages beside it,
// and the English-only fixed messages. Texts with "%s" are filled by
// fill(), never used as a format.
#include <cstdint>
#include <string>

class InstallerTexts
{
public:
    // The numbers of the string table (15 and 20 are in it but unused).
    enum class TextId : int {
        CannotCreateFile = 11,
        CannotOpenArchive = 12,
        NotSupportedArchive = 13,
        CreateFolderQuestion = 14, // '%s': the destination
        CannotCreateFolder = 15,
        InvalidFileName = 16,      // %s: the entry's name
        DestinationForbidden = 17,
        CrcCheckError = 18,        // '%s' (Japanese only): the archive
        FileDescription = 19,      // one side of the replace question
        InvalidPath = 20,
        SelectFolder = 21,         // the title of the folder chooser
        Needs64Bit = 22,
        NeedsNt = 23,
    };
    // Why a destination or the program to run was refused. These have no
    // number: the table only knew the silent fallback to the archive's
    // folder and running whatever the block named.
    enum class Refusal {
        None,
        ForbiddenCharacter, // '%s' holds one of * ? " < > |
        AboveTop,           // '%s' goes up more folders than there are
        ProgramOutside,     // '%s' is absolute or leaves the destination
        ProgramNotExtracted,// '%s' is not a file this run extracted
        SetupInformation,   // '%s' is an .inf file (needs Windows)
        ProgramReplaced,    // '%s' is no longer the file this run extracted
    };

    // The text of id in the chosen language.
    static std::string string(TextId id);
    // The pattern for why, in the chosen language ("" for None).
    static std::string refusal(Refusal why);
    // True when the Japanese set is in use: the UI language (LC_ALL,
    // LC_MESSAGES or LANG, in that order) is Japanese. Tests set it with
    // setJapanese().
    static bool japanese();
    static void setJapanese(bool on);
    static void resetLanguage(); // back to the environment's choice
    // One side of the replace question: string 19 filled with the time (a
    // Windows file time, shown in local time; English month, day, year,
    // Japanese year, month, day and the weekday) and the size in decimal
    // with "," between groups of three digits.
    static std::string describeFile(int64_t fileTime, uint64_t size);
    // pattern with its first "%s" replaced by value (taken literally).
    static std::string fill(const std::string &pattern, const std::string &value);
    // The system's text for the error number err (errno), or "Unknown error
    // %ld" with the number where the system has none. "" for 0.
    static std::string systemError(int err);

    static constexpr const char *kCaption = "Ostrel";
    static constexpr const char *kInvalidHeader = "invalid header.";
    static constexpr const char *kCrcError = "CRC Error!";
    static constexpr const char *kWarning = "Warning";
    static constexpr const char *kUnknownError = "Unknown error %ld";
};
