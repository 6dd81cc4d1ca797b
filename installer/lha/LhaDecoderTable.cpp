#include "installer/lha/LhaDecoderTable.h"

#include "installer/lha/BlockHuffmanDecoder.h"
#include "installer/lha/Lh1Decoder.h"
#include "installer/lha/Lh2Decoder.h"
#include "installer/lha/Lh3Decoder.h"
#include "installer/lha/Lz5Decoder.h"
#include "installer/lha/LzsDecoder.h"
#include "installer/lha/StoredDecoder.h"

#include <cstring>

namespace {

struct Row
{
    char third;  // 0 = any
    char fourth;
    LhaMethod method;
};

const Row rows[] = {
    {0, '0', {"-lh0-", 0, 0, 0, &StoredDecoder::decode}},
    {'z', '4', {"-lz4-", 0, 0, 0, &StoredDecoder::decode}},
    {0, '1', {"-lh1-", 4096, 0, 0, &Lh1Decoder::decode}},
    {0, '2', {"-lh2-", 8192, 0, 0, &Lh2Decoder::decode}},
    {0, '3', {"-lh3-", 8192, 0, 0, &Lh3Decoder::decode}},
    {0, '4', {"-lh4-", 4096, 14, 4, &BlockHuffmanDecoder::decode}},
    {'z', '5', {"-lz5-", 4096, 0, 0, &Lz5Decoder::decode}},
    {0, '5', {"-lh5-", 8192, 14, 4, &BlockHuffmanDecoder::decode}},
    {0, '6', {"-lh6-", 32768, 16, 5, &BlockHuffmanDecoder::decode}},
    {0, '7', {"-lh7-", 65536, 17, 5, &BlockHuffmanDecoder::decode}},
    {0, 's', {"-lzs-", 2048, 0, 0, &LzsDecoder::decode}},
};

} // namespace

const LhaMethod *LhaDecoderTable::find(const char *method)
{
    if (method == nullptr || strnlen(method, 4) < 4)
        return nullptr;
    for (const Row &r : rows) {
        if (method[3] == r.fourth && (r.third == 0 || method[2] == r.third))
            return &r.method;
    }
    return nullptr;
}
