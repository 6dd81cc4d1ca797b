#include "installer/lha/Crc16.h"

#include "installer/lha/CrcFold.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// Sixteen tables: table k advances a byte through k more zero bytes, so
// sixteen bytes are folded in at once (the CRC of every extracted byte is
// taken, and one table step per byte would cost more than the decoding).
using Tables = std::array<std::array<uint16_t, 256>, 16>;

constexpr Tables makeTables()
{
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        t[0][i] = c;
    }
    for (int k = 1; k < 16; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr Tables kT = makeTables();

uint16_t tableUpdate(uint16_t crc, const unsigned char *b, size_t n)
{
    while (n >= 16) {
        const uint64_t lo = crcLoad64(b) ^ crc;
        const uint64_t hi = crcLoad64(b + 8);
        crc = static_cast<uint16_t>(
            kT[15][lo & 0xFF] ^ kT[14][(lo >> 8) & 0xFF] ^ kT[13][(lo >> 16) & 0xFF] ^ kT[12][(lo >> 24) & 0xFF]
            ^ kT[11][(lo >> 32) & 0xFF] ^ kT[10][(lo >> 40) & 0xFF] ^ kT[9][(lo >> 48) & 0xFF] ^ kT[8][lo >> 56]
            ^ kT[7][hi & 0xFF] ^ kT[6][(hi >> 8) & 0xFF] ^ kT[5][(hi >> 16) & 0xFF] ^ kT[4][(hi >> 24) & 0xFF]
            ^ kT[3][(hi >> 32) & 0xFF] ^ kT[2][(hi >> 40) & 0xFF] ^ kT[1][(hi >> 48) & 0xFF] ^ kT[0][hi >> 56]);
        b += 16;
        n -= 16;
    }
    while (n--)
        crc = static_cast<uint16_t>((crc >> 8) ^ kT[0][(crc ^ *b++) & 0xFF]);
    return crc;
}

} // namespace

uint16_t Crc16::update(uint16_t crc, const void *p, size_t n)
{
    using Fold = CrcFold<0x18005, 16>; // x^16 + x^15 + x^2 + 1
    const auto *b = static_cast<const unsigned char *>(p);
    if (n >= Fold::kMinBytes && Fold::available())
        return static_cast<uint16_t>(Fold::update(crc, b, n, [](uint32_t c, const unsigned char *q, size_t k) {
            return uint32_t(tableUpdate(static_cast<uint16_t>(c), q, k));
        }));
    return tableUpdate(crc, b, n);
}
