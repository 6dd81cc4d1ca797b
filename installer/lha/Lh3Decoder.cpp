#include "installer/lha/Lh3Decoder.h"

#include "installer/lha/DecoderIo.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/SlidingWindow.h"

#include <memory>

namespace {
constexpr unsigned CodeSymbols = 286;
constexpr unsigned LongLength = CodeSymbols - 1; // followed by 8 bits
constexpr unsigned MatchBias = 253;
constexpr unsigned PositionCodes = 128;

// The position code a block uses when it sends none: 1 code of 2 bits,
// 2 of 4, 3 of 5, 7 of 6, 18 of 7, 47 of 8 and 50 of 9.
void fixedPositionLengths(uint8_t *lengths)
{
    const struct { unsigned count, length; } runs[] = {{1, 2}, {2, 4}, {3, 5}, {7, 6}, {18, 7}, {47, 8}, {50, 9}};
    unsigned i = 0;
    for (const auto &r : runs)
        for (unsigned k = 0; k < r.count; ++k)
            lengths[i++] = uint8_t(r.length);
}
}

Lh3Decoder::Lh3Decoder(DecoderIo &io, uint64_t packedSize)
    : m_io(io), m_in(io, packedSize), m_code(CodeSymbols, 12), m_position(PositionCodes, 8)
{
}

void Lh3Decoder::decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize)
{
    SlidingWindow out(io, method.windowSize, unpackedSize);
    std::unique_ptr<Lh3Decoder> d(new Lh3Decoder(io, packedSize));
    d->run(out);
}

// Lengths of 4 bits each; for the main code each is preceded by a flag bit
// (0: unused, 1: the 4 bits plus one follow). Three leading lengths of 1,
// impossible in a real code, mean the block uses one symbol, written next
// in singleBits bits.
HuffmanTable::Fault Lh3Decoder::readLengths(HuffmanTable &table, unsigned symbols, bool flagged, unsigned singleBits)
{
    uint8_t lengths[CodeSymbols] = {};
    for (unsigned i = 0; i < symbols; ++i) {
        m_in.fill();
        if (flagged)
            lengths[i] = m_in.take(1) ? uint8_t(m_in.take(4) + 1) : 0;
        else
            lengths[i] = uint8_t(m_in.take(4));
        if (i == 2 && lengths[0] == 1 && lengths[1] == 1 && lengths[2] == 1) {
            const unsigned only = m_in.get(singleBits);
            if (only >= symbols)
                return HuffmanTable::Fault::BadCode;
            table.setSingle(only);
            return HuffmanTable::Fault::None;
        }
    }
    return table.build(lengths, symbols);
}

HuffmanTable::Fault Lh3Decoder::readBlockHeader()
{
    m_blockLeft = m_in.get(16);
    if (m_blockLeft == 0)
        m_blockLeft = 0x10000;
    HuffmanTable::Fault f = readLengths(m_code, CodeSymbols, true, 9);
    if (f != HuffmanTable::Fault::None)
        return f;
    if (m_in.get(1))
        return readLengths(m_position, PositionCodes, false, 7);
    uint8_t lengths[PositionCodes];
    fixedPositionLengths(lengths);
    return m_position.build(lengths, PositionCodes);
}

void Lh3Decoder::run(SlidingWindow &out)
{
    while (!out.done()) {
        if (m_io.aborted())
            return;
        if (m_blockLeft == 0) {
            const HuffmanTable::Fault f = readBlockHeader();
            if (f != HuffmanTable::Fault::None) {
                m_io.tableFault(HuffmanTable::message(f));
                return;
            }
        }
        --m_blockLeft;
        m_in.fill();
        unsigned c = m_code.decode(m_in);
        if (c == LongLength)
            c += m_in.take(8);
        if (c < 256) {
            if (m_in.exhausted())
                break;
            out.literal(static_cast<unsigned char>(c));
            continue;
        }
        m_in.fill();
        const unsigned high = m_position.decode(m_in);
        const unsigned distance = (high << 6) | m_in.take(6);
        if (m_in.exhausted())
            break;
        out.match(distance, c - MatchBias);
    }
    out.finish();
}
