#include "installer/lha/Lz5Decoder.h"

#include "installer/lha/DecoderIo.h"
#include "installer/lha/LhaBitReader.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/SlidingWindow.h"

#include <cstring>

namespace {
// LArc writes from window position 4096 - 18; ours starts at 0, so its
// positions are ours shifted by 18 (and so is the pre-filled content).
constexpr unsigned PositionShift = 18;
constexpr unsigned MinLength = 3;
constexpr unsigned WindowSize = 4096;
}

void Lz5Decoder::prefill(unsigned char *window)
{
    std::memset(window, 0x20, WindowSize);
    // LArc's positions 4078..4095, where writing starts: zeros, as the
    // format's readers have them (LArc fills only the 4078 bytes before).
    std::memset(window, 0, PositionShift);
    unsigned char *p = window + PositionShift;
    for (unsigned v = 0; v < 256; ++v) {
        std::memset(p, int(v), 13);
        p += 13;
    }
    for (unsigned v = 0; v < 256; ++v)
        *p++ = static_cast<unsigned char>(v);
    for (unsigned v = 0; v < 256; ++v)
        *p++ = static_cast<unsigned char>(255 - v);
    std::memset(p, 0, 128);
    // The last 110 bytes stay blank: 18 + 3328 + 256 + 256 + 128 + 110 = 4096.
}

void Lz5Decoder::decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize)
{
    SlidingWindow out(io, method.windowSize, unpackedSize);
    if (out.size() == WindowSize)
        prefill(out.data());
    LhaBitReader in(io, packedSize);
    unsigned flags = 0;
    unsigned flagsLeft = 0;
    while (!out.done()) {
        if (io.aborted())
            return;
        in.fill();
        if (flagsLeft == 0) {
            flags = in.take(8);
            flagsLeft = 8;
        }
        const bool plain = flags & 1;
        flags >>= 1;
        --flagsLeft;
        if (plain) {
            const unsigned c = in.take(8);
            if (in.exhausted())
                break;
            out.literal(static_cast<unsigned char>(c));
            continue;
        }
        const unsigned lo = in.take(8);
        const unsigned hi = in.take(8);
        if (in.exhausted())
            break;
        out.copy((lo | (hi & 0xf0) << 4) + PositionShift, (hi & 0x0f) + MinLength);
    }
    out.finish();
}
