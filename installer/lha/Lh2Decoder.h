#pragma once
// -lh2- (LHarc 2 "dynamic Huffman"): an 8 KiB window. Bytes and match
// lengths share an adaptive code of 286 symbols, whose last symbol takes 8
// more bits for lengths of 32 and more. The upper 7 bits of a position use
// a second adaptive code that starts with one symbol and gains one for
// every 64 bytes decoded (positions that far back become possible); 6
// plain bits follow.
#include <cstdint>

class DecoderIo;
struct LhaMethod;

class Lh2Decoder
{
public:
    // Decodes until unpackedSize bytes are out, the abort flag is set or
    // the input ends.
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);
};
