#pragma once
// Reads one LHA header (levels 0-3) into the entry record and leaves the
// stream at the entry's first data byte. Every size in a header is checked
// against the header's own bounds and the stream's length before it is
// used, and none is ever used to size an allocation.
#include "installer/lha/InputStream.h"
#include "installer/lha/LhaEntry.h"

#include <string>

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
    // Returns false and sets errorString() when there is no header there:
    // result() then tells the end of the archive from a damaged or an
    // invalid header, and the stream position is unspecified and entry
    // holds what was read so far.
    bool read(InputStream &in, LhaEntry &entry);
    // What the last read() found (Ok after a header was read).
    Result result() const { return m_result; }
    // Why the last read() found no header ("a bad header CRC", ...); empty
    // after a header was read.
    const std::string &errorString() const { return m_error; }

    // Longest extended header this reader accepts (any longer read is
    // refused as a damaged header).
    static constexpr size_t kMaxExtData = 4096;
    // Longest whole header, at every level (base header, extended headers
    // and padding): twice the longest single read a header may take. A
    // header that states or walks past it is damaged; so the search for
    // the archive start reads a bounded amount at each candidate, and a
    // file of candidates is scanned in linear time.
    static constexpr uint64_t kMaxHeader = 8192;
    // Longest joined path, in UTF-16 characters.
    static constexpr size_t kMaxPath = 260;

private:
    Result readHeader(InputStream &in, LhaEntry &entry);
    Result fail(Result result, const char *why);

    Result m_result = Result::End;
    std::string m_error;
};
