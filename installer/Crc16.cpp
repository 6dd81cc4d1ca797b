#include "installer/Crc16.h"

#include <array>
#include <cstring>

namespace {

// Eight tables: table k advances a byte through k more zero bytes, so eight
// bytes are folded in at once (the CRC of every extracted byte is taken,
// and one table step per byte would cost more than the decoding).
using Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

constexpr Tables kT = makeTables();

} // namespace

uint16_t Crc16::update(uint16_t crc, const void *p, size_t n)
{
    const auto *b = static_cast<const unsigned char *>(p);
    while (n >= 8) {
        uint32_t lo = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8)
                      | (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        lo ^= crc;
        crc = static_cast<uint16_t>(kT[7][lo & 0xFF] ^ kT[6][(lo >> 8) & 0xFF] ^ kT[5][(lo >> 16) & 0xFF]
                                    ^ kT[4][lo >> 24] ^ kT[3][b[4]] ^ kT[2][b[5]] ^ kT[1][b[6]] ^ kT[0][b[7]]);
        b += 8;
        n -= 8;
    }
    while (n--)
        crc = static_cast<uint16_t>((crc >> 8) ^ kT[0][(crc ^ *b++) & 0xFF]);
    return crc;
}
