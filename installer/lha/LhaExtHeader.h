#pragma once
// The extended headers of levels 1-3: name, directory, attribute and
// Windows times, in cp932 or UTF-16. The header reader walks the chain and
// hands each one here; the header CRC (type 0x00) stays with the reader.
#include "installer/lha/LhaEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LhaExtHeader
{
public:
    // Name and directory as the extended headers gave them (UTF-8, "\"
    // between folders); the reader joins them after the walk.
    struct Names
    {
        std::string name;
        std::string dir;
        bool haveName = false;
        bool haveDir = false;
        bool haveTime = false; // a 0x41 header gave the last-write time
    };

    // Applies one extended header of the given type whose data are len bytes
    // at data; extSize is the whole extended header's length as stated (the
    // Windows-time header is read only at its proper length). Unknown types
    // (the 0x46 code page among them) are ignored.
    static void apply(uint8_t type, const unsigned char *data, size_t len, uint32_t extSize, uint8_t level,
                      LhaEntry &entry, Names &names);
    // The 0x02 directory form: cp932 parts separated by byte 0xFF (never a
    // cp932 byte, so it can be split before decoding).
    static std::string decodeDirectory(const unsigned char *p, size_t n);
};
