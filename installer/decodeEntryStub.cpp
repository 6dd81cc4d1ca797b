// Stored methods only (-lh0-, -lz4-): stands in for the decoders until they
// are built; every other method writes nothing and so fails its CRC check.
#include "installer/DecoderIo.h"

#include <cstring>

void decodeEntry(DecoderIo &io, const char *method, uint64_t packedSize, uint64_t unpackedSize)
{
    if (std::strcmp(method, "-lh0-") != 0 && std::strcmp(method, "-lz4-") != 0)
        return;
    unsigned char buf[32768];
    uint64_t left = packedSize < unpackedSize ? packedSize : unpackedSize;
    while (left > 0 && !io.aborted()) {
        const size_t want = left < sizeof buf ? static_cast<size_t>(left) : sizeof buf;
        const size_t got = io.readPacked(buf, want);
        if (got == 0 || io.write(buf, got) != got)
            return;
        left -= got;
    }
}
