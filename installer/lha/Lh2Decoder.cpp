#include "installer/lha/Lh2Decoder.h"

#include "installer/lha/AdaptiveHuffman.h"
#include "installer/lha/DecoderIo.h"
#include "installer/lha/LhaBitReader.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/SlidingWindow.h"

#include <memory>

namespace {
constexpr unsigned Symbols = 286;
constexpr unsigned LongLength = Symbols - 1; // followed by 8 bits
constexpr unsigned MatchBias = 253;
constexpr unsigned PositionCodes = 128;      // 8 KiB in steps of 64
constexpr uint64_t PositionStep = 64;
}

void Lh2Decoder::decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize)
{
    SlidingWindow out(io, method.windowSize, unpackedSize);
    LhaBitReader in(io, packedSize);
    auto chars = std::make_unique<AdaptiveHuffman>(Symbols);
    chars->startFull(Symbols);
    auto positions = std::make_unique<AdaptiveHuffman>(PositionCodes);
    positions->startGrowing();

    uint64_t decoded = 0;
    uint64_t nextStep = PositionStep;
    while (!out.done()) {
        if (io.aborted())
            return;
        unsigned c = chars->decode(in);
        chars->update(c);
        if (c == LongLength)
            c += in.get(8);
        if (c < 256) {
            if (in.exhausted())
                break;
            out.literal(static_cast<unsigned char>(c));
            ++decoded;
            continue;
        }
        // Every 64 bytes decoded so far open one more position code.
        while (decoded > nextStep && nextStep < PositionStep * PositionCodes) {
            positions->grow(unsigned(nextStep / PositionStep));
            nextStep += PositionStep;
        }
        const unsigned high = positions->decode(in);
        positions->update(high);
        const unsigned distance = (high << 6) | in.get(6);
        if (in.exhausted())
            break;
        const unsigned length = c - MatchBias;
        out.match(distance, length);
        decoded += length;
    }
    out.finish();
}
