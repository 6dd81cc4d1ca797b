#include "installer/lha/StoredDecoder.h"

#include "installer/lha/DecoderIo.h"

#include <memory>

void StoredDecoder::decode(DecoderIo &io, const LhaMethod &, uint64_t packedSize, uint64_t unpackedSize)
{
    constexpr size_t BlockSize = 32768;
    std::unique_ptr<unsigned char[]> block(new unsigned char[BlockSize]);
    uint64_t left = packedSize < unpackedSize ? packedSize : unpackedSize;
    while (left > 0) {
        if (io.aborted())
            return;
        const size_t want = left < BlockSize ? size_t(left) : BlockSize;
        const size_t got = io.readPacked(block.get(), want);
        if (got == 0 || got > want)
            return;
        if (io.write(block.get(), got) != got)
            return;
        left -= got;
    }
}
