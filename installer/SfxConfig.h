#pragma once
// The 996-byte configuration block that follows Data's program image:
// magic "MIRVEL" + variant + "U", the destination and program texts
// (UTF-16LE), four flags, the archive's CRC-32 and the start question.
#include <cstddef>
#include <cstdint>
#include <string>

struct SfxConfig
{
    static constexpr size_t kSize = 996;

    char variant = '3';          // '3' any system, '6' the 64-bit-only variant
    std::string destination;     // UTF-8; may begin with a folder macro
    std::string program;         // UTF-8; relative to the destination
    bool noQuestions = false;
    bool openFolder = false;
    bool deleteAfterRun = false;
    bool noFolderDialog = false;
    uint32_t archiveCrc = 0;     // 0 = no check
    std::string questionCaption;
    std::string questionText;    // empty = no question

    // Reads a block; false when data is shorter than kSize or the magic
    // (bytes 0-5 and 7) is missing. Texts end at their NUL or at the end of
    // their field. A block without a program has delete after run off and
    // variant '3'. A flag is set when its value is not 0.
    static bool parse(const unsigned char *data, size_t size, SfxConfig &out);
    // The block for these values (texts cut to their fields); used by the
    // build step and the tests.
    std::string serialize() const;
};
