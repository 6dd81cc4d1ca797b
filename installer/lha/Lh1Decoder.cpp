#include "installer/lha/Lh1Decoder.h"

#include "installer/lha/AdaptiveHuffman.h"
#include "installer/lha/DecoderIo.h"
#include "installer/lha/HuffmanTable.h"
#include "installer/lha/LhaBitReader.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/SlidingWindow.h"

#include <memory>

namespace {
constexpr unsigned Symbols = 314; // 256 bytes + match lengths 3..60
constexpr unsigned MatchBias = 253;
constexpr unsigned PositionCodes = 64;

// The fixed code for the upper 6 position bits: 1 code of 3 bits, 3 of 4,
// 8 of 5, 12 of 6, 24 of 7 and 16 of 8, nearer positions shorter.
void fixedPositionLengths(uint8_t *lengths)
{
    const struct { unsigned count, length; } runs[] = {{1, 3}, {3, 4}, {8, 5}, {12, 6}, {24, 7}, {16, 8}};
    unsigned i = 0;
    for (const auto &r : runs)
        for (unsigned k = 0; k < r.count; ++k)
            lengths[i++] = uint8_t(r.length);
}
}

void Lh1Decoder::decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize)
{
    SlidingWindow out(io, method.windowSize, unpackedSize);
    LhaBitReader in(io, packedSize);
    auto chars = std::make_unique<AdaptiveHuffman>(Symbols);
    chars->startFull(Symbols);
    HuffmanTable positions(PositionCodes, 8);
    uint8_t lengths[PositionCodes];
    fixedPositionLengths(lengths);
    positions.build(lengths, PositionCodes);

    while (!out.done()) {
        if (io.aborted())
            return;
        const unsigned c = chars->decode(in);
        chars->update(c);
        if (c < 256) {
            if (in.exhausted())
                break;
            out.literal(static_cast<unsigned char>(c));
            continue;
        }
        in.fill();
        const unsigned high = positions.decode(in);
        const unsigned distance = (high << 6) | in.take(6);
        if (in.exhausted())
            break;
        out.match(distance, c - MatchBias);
    }
    out.finish();
}
