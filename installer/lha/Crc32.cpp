#include "installer/lha/Crc32.h"

#include "installer/lha/CrcFold.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// Eight tables, as for the CRC-16: the whole archive goes through this
// before anything is extracted.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr Tables kT = makeTables();

uint32_t tableUpdate(uint32_t state, const unsigned char *b, size_t n)
{
    while (n >= 8) {
        const uint64_t v = crcLoad64(b) ^ state;
        state = kT[7][v & 0xFF] ^ kT[6][(v >> 8) & 0xFF] ^ kT[5][(v >> 16) & 0xFF] ^ kT[4][(v >> 24) & 0xFF]
                ^ kT[3][(v >> 32) & 0xFF] ^ kT[2][(v >> 40) & 0xFF] ^ kT[1][(v >> 48) & 0xFF] ^ kT[0][v >> 56];
        b += 8;
        n -= 8;
    }
    while (n--)
        state = (state >> 8) ^ kT[0][(state ^ *b++) & 0xFF];
    return state;
}

} // namespace

uint32_t Crc32::update(uint32_t state, const void *p, size_t n)
{
    using Fold = CrcFold<0x104C11DB7, 32>;
    const auto *b = static_cast<const unsigned char *>(p);
    if (n >= Fold::kMinBytes && Fold::available())
        return Fold::update(state, b, n, tableUpdate);
    return tableUpdate(state, b, n);
}
