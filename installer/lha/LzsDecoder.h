#pragma once
// -lzs- (LArc): a 2 KiB window and fixed-size codes. A 1 bit is followed
// by a byte; a 0 bit by an 11-bit window position and a 4-bit length
// (2 to 17 bytes).
#include <cstdint>

class DecoderIo;
struct LhaMethod;

class LzsDecoder
{
public:
    // Decodes until unpackedSize bytes are out, the abort flag is set or
    // the input ends.
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);
};
