#pragma once
// Data's string table in English and Japanese, and the English-only fixed
// messages. Texts with "%s" are filled by fill(), never used as a format.
#include <cstdint>
#include <string>

class InstallerTexts
{
public:
    // String number 11-23 in the chosen language; "" for another number.
    static std::string string(int number);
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

    static constexpr const char *kCaption = "Ostrel";
    static constexpr const char *kInvalidHeader = "invalid header.";
    static constexpr const char *kCrcError = "CRC Error!";
    static constexpr const char *kWarning = "Warning";
};
