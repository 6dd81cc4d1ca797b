#include "installer/lha/DecoderIo.h"

#include "installer/lha/LhaDecoderTable.h"

void decodeEntry(DecoderIo &io, const char *method, uint64_t packedSize, uint64_t unpackedSize)
{
    if (unpackedSize == 0)
        return;
    const LhaMethod *m = LhaDecoderTable::find(method);
    if (m == nullptr)
        return;
    m->decode(io, *m, packedSize, unpackedSize);
}
