#pragma once
// -lh3- (LHarc 2 "static Huffman"): an 8 KiB window and blocks that each
// carry their own codes. The code for bytes and match lengths has 286
// symbols; its last one takes 8 more bits for lengths of 32 and more. A
// position is a code for its upper 7 bits (stored, or a fixed one) and 6
// plain bits.
#include "installer/lha/HuffmanTable.h"

#include <cstdint>

class DecoderIo;
class SlidingWindow;
struct LhaMethod;

class Lh3Decoder
{
public:
    // Decodes until unpackedSize bytes are out, the abort flag is set, the
    // input ends or a table is bad (reported through io.tableFault).
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);

private:
    Lh3Decoder(DecoderIo &io, uint64_t packedSize);
    void run(SlidingWindow &out);
    HuffmanTable::Fault readBlockHeader();
    HuffmanTable::Fault readLengths(HuffmanTable &table, unsigned symbols, bool flagged, unsigned singleBits);

    DecoderIo &m_io;
    LhaBitReader m_in;
    uint32_t m_blockLeft = 0;
    HuffmanTable m_code;
    HuffmanTable m_position;
};
