#include "installer/lha/LzsDecoder.h"

#include "installer/lha/DecoderIo.h"
#include "installer/lha/LhaBitReader.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/SlidingWindow.h"

namespace {
// LArc writes from window position 2048 - 17; ours starts at 0, so its
// positions are ours shifted by 17.
constexpr unsigned PositionShift = 17;
constexpr unsigned MinLength = 2;
}

void LzsDecoder::decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize)
{
    SlidingWindow out(io, method.windowSize, unpackedSize);
    LhaBitReader in(io, packedSize);
    while (!out.done()) {
        if (io.aborted())
            return;
        in.fill();
        if (in.take(1)) {
            const unsigned c = in.take(8);
            if (in.exhausted())
                break;
            out.literal(static_cast<unsigned char>(c));
            continue;
        }
        const unsigned from = in.take(11) + PositionShift;
        const unsigned length = in.take(4) + MinLength;
        if (in.exhausted())
            break;
        out.copy(from, length);
    }
    out.finish();
}
