#pragma once
// -lh1- (LHarc 1): a 4 KiB window, matches of 3 to 60 bytes. Bytes and
// match lengths share one adaptive Huffman code of 314 symbols; a match
// position is a fixed code for its upper 6 bits followed by 6 plain bits.
#include <cstdint>

class DecoderIo;
struct LhaMethod;

class Lh1Decoder
{
public:
    // Decodes until unpackedSize bytes are out, the abort flag is set or
    // the input ends.
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);
};
