#pragma once
// Which decoder handles which LHA method, with the constants that tell the
// members of one family apart (window size, position code count and the
// width of its count field).
#include <cstdint>

class DecoderIo;

struct LhaMethod
{
    const char *name;            // "-lh5-"
    unsigned windowSize;         // 0 for the stored methods
    unsigned positionCodes;      // block Huffman methods only
    unsigned positionFieldBits;  // block Huffman methods only
    void (*decode)(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);
};

class LhaDecoderTable
{
public:
    // The method for an identifier such as "-lh5-": chosen by its fourth
    // character, and for 4 and 5 by its third ('z': -lz4-, -lz5-). Returns
    // nullptr for a method no decoder handles (-lh8-, -lhx-, -lhd-) or a
    // null/short identifier. The entry is static; the caller owns nothing.
    static const LhaMethod *find(const char *method);
};
