#pragma once
// -lh4-, -lh5-, -lh6- and -lh7-: LZ77 with static Huffman codes that are
// sent again at the start of every block. The four differ only in their
// window size and in how many position codes a block may define.
//
// A block starts with its code count (16 bits), then three code-length
// sets: the pre-code (19 symbols) in which the main code's lengths are
// written, the main code (510 symbols: 256 bytes, then match lengths 3 to
// 256) and the position code. A position code j stands for j when j < 2,
// otherwise for 2^(j-1) plus j-1 more bits.
#include "installer/lha/HuffmanTable.h"

#include <atomic>
#include <cstdint>

class DecoderIo;
class LinearWindow;
struct LhaMethod;

class BlockHuffmanDecoder
{
public:
    // Decodes until unpackedSize bytes are out, the abort flag is set, the
    // input ends or a table is bad (reported through io.tableFault).
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);

private:
    BlockHuffmanDecoder(DecoderIo &io, const LhaMethod &method, uint64_t packedSize);
    void run(LinearWindow &out);
    bool fastCodes(LinearWindow &out);
    template <class Check>
    bool fastCodes(LinearWindow &out, Check isAborted);
    HuffmanTable::Fault readBlockHeader();
    HuffmanTable::Fault readShortLengths(HuffmanTable &table, unsigned maxCount, unsigned countBits, bool zeroRunAfterThird);
    HuffmanTable::Fault readCodeLengths();

    // The abort flag, read before every code (and block).
    bool aborted() const;

    DecoderIo &m_io;
    const std::atomic<int> *m_flag; // lent by m_io, or nullptr
    LhaBitReader m_in;
    unsigned m_positionCodes;
    unsigned m_positionFieldBits;
    uint32_t m_blockLeft = 0;
    HuffmanTable m_pre;
    HuffmanTable m_code;
    HuffmanTable m_position;
};
