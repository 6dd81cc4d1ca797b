#pragma once
// Whole-archive operations: finding the first header behind whatever
// precedes the archive (the program image, the configuration block), and
// the optional CRC-32 check of everything from there to the end.
#include "installer/lha/InputStream.h"

#include <cstdint>
#include <functional>

class LhaArchive
{
public:
    // Searches from the stream's position for the first place where a
    // header reads (every position whose bytes 2-4 are "-lh" or "-lz" is
    // tried, across block boundaries too). Returns true and sets start to
    // that header's offset, the stream left at start; false when there is
    // none.
    static bool findStart(InputStream &in, uint64_t &start);

    // Called after each block with the bytes read so far and the total.
    using Progress = std::function<void(uint64_t done, uint64_t total)>;
    // CRC-32 of the bytes from start to the end of the stream, read in
    // 2048-byte blocks. Returns true when it equals expected; computed gets
    // the value either way. A read error counts as a mismatch.
    static bool checkCrc32(InputStream &in, uint64_t start, uint32_t expected, uint32_t &computed,
                           const Progress &progress = {});
};
