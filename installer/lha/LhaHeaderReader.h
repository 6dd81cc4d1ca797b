#pragma once
// Reads one LHA header (levels 0-3) into the entry record and leaves the
// stream at the entry's first data byte. Every size in a header is checked
// against the header's own bounds and the stream's length before it is
// used, and none is ever used to size an allocation.
#include "installer/lha/InputStream.h"
#include "installer/lha/LhaEntry.h"

class LhaHeaderReader
{
public:
    enum class Result {
        Ok,
        End,     // end of the archive: end of the stream or a 0 byte where a header would start
        Damaged, // not a header (short, bad header CRC, sizes that lie); not shown to the user
        Invalid, // a level-0/1 header with a bad sum or too short for its name: "invalid header."
    };

    // Reads the header at the stream's position into entry (reset first).
    // On anything but Ok the stream position is unspecified and entry holds
    // what was read so far.
    static Result read(InputStream &in, LhaEntry &entry);

    // Longest extended header this reader accepts (any longer read is
    // refused as a damaged header).
    static constexpr size_t kMaxExtData = 4096;
    // Longest whole header, at every level (base header, extended headers
    // and padding): twice what the archivers' own header buffers hold. A
    // header that states or walks past it is damaged; so the search for
    // the archive start reads a bounded amount at each candidate, and a
    // file of candidates is scanned in linear time.
    static constexpr uint64_t kMaxHeader = 8192;
    // Longest joined path, in UTF-16 characters.
    static constexpr size_t kMaxPath = 260;
};
