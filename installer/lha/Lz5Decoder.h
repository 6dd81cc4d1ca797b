#pragma once
// -lz5- (LArc): a 4 KiB window and byte-aligned codes. A flag byte tells,
// lowest bit first, whether each of the next eight items is a plain byte
// (1) or a match (0) of two bytes: a 12-bit window position (low byte,
// then the upper 4 bits in the high nibble of the second) and a length of
// 3 to 18 in its low nibble. The window starts pre-filled with runs and
// ramps an encoder may refer to.
#include <cstdint>

class DecoderIo;
struct LhaMethod;

class Lz5Decoder
{
public:
    // Decodes until unpackedSize bytes are out, the abort flag is set or
    // the input ends.
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);

    // Fills a 4096-byte window as the method expects it before the first
    // byte: 18 zeros, then 13 copies of each byte value, the values
    // 0..255, 255..0, 128 zeros and 110 blanks. (Our offset 0 is LArc's
    // 4096 - 18, where its writing starts.)
    static void prefill(unsigned char *window);
};
