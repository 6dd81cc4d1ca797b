#pragma once
// -lh0- and -lz4-: the packed bytes are the file.
#include <cstdint>

class DecoderIo;
struct LhaMethod;

class StoredDecoder
{
public:
    // Copies min(packedSize, unpackedSize) bytes in 32 KiB blocks, checking
    // the abort flag before each; stops early when the input or the output
    // routine gives out.
    static void decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize);
};
