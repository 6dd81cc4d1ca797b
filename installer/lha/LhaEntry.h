#pragma once
// The current-entry record: what one archive header says about its entry.
// Rewritten by every header read.
#include <cstdint>
#include <cstring>
#include <string>

struct LhaEntry
{
    char method[6] = {};       // "-lh5-", NUL-terminated
    uint64_t packedSize = 0;   // data bytes after the header (level 1: without the extended headers)
    uint64_t unpackedSize = 0;
    uint32_t timeStamp = 0;    // the raw header time
    int64_t fileTime = 0;      // last-write time as a Windows file time (100 ns since 1601, UTC); 0 = none
    uint16_t attribute = 0;    // MS-DOS attributes; 0x01 = read-only
    uint8_t level = 0;
    uint32_t headerSize = 0;   // as stated, or as counted (levels 0/1)
    bool hasCrc = false;
    uint16_t dataCrc = 0;
    uint8_t osId = 0;
    // Directory part and name joined, in UTF-8, folders separated by "\"
    // (or "/" where the archive wrote one): split by the worker, never here.
    std::string path;
    bool pathTooLong = false;  // the joined path exceeds 260 UTF-16 characters
    uint64_t headerOffset = 0; // where the header starts in the stream
    uint64_t dataOffset = 0;   // first data byte

    bool isDirectory() const { return std::strcmp(method, "-lhd-") == 0; }
};
