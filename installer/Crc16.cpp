#include "installer/Crc16.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARNIX_CRC16_CLMUL 1
#include <immintrin.h>
#endif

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

// Eight bytes in little-endian order, whatever the machine's.
uint64_t load64(const unsigned char *b)
{
    uint64_t v;
    std::memcpy(&v, b, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

uint16_t tableUpdate(uint16_t crc, const unsigned char *b, size_t n)
{
    while (n >= 16) {
        const uint64_t lo = load64(b) ^ crc;
        const uint64_t hi = load64(b + 8);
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

#ifdef TARNIX_CRC16_CLMUL
// Carry-less multiplication folds 64 bytes per step into four 16-byte
// remainders, several times faster than the tables. The CRC of a message
// is that of any 16-byte block congruent to it modulo the polynomial
// (taken times x^16), so the remainders are folded into one such block,
// whose CRC the tables then give.
//
// Bit k of a 16-byte block loaded from memory is the coefficient of
// x^(127-k) (the first byte's lowest bit first, as the CRC reads it). A
// block F is L x^64 + H (L its first eight bytes), and F x^d is congruent
// to L (x^(d+64) mod P) + H (x^d mod P). Multiplying two such reflected
// halves gives their product times x, so the constants are x^(d+63) and
// x^(d-1) modulo P, reflected into the top 16 bits of a 64-bit half.
constexpr uint32_t kPoly = 0x18005; // x^16 + x^15 + x^2 + 1

constexpr uint64_t xPowMod(unsigned n)
{
    uint32_t r = 1;
    while (n--) {
        r <<= 1;
        if (r & 0x10000)
            r ^= kPoly;
    }
    return r;
}

constexpr uint64_t reflect64(uint64_t v)
{
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if (v & (uint64_t(1) << i))
            r |= uint64_t(1) << (63 - i);
    return r;
}

// The constant pair that moves a block on by d bits: low half for L, high
// half for H.
struct Fold
{
    long long low, high;
};
constexpr Fold foldBy(unsigned d)
{
    return {static_cast<long long>(reflect64(xPowMod(d + 63))), static_cast<long long>(reflect64(xPowMod(d - 1)))};
}
constexpr Fold kFold512 = foldBy(512), kFold384 = foldBy(384), kFold256 = foldBy(256), kFold128 = foldBy(128);

inline __m128i constants(const Fold &f)
{
    return _mm_set_epi64x(f.high, f.low);
}

[[gnu::target("pclmul,sse2")]] inline __m128i fold(__m128i block, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, k, 0x00), _mm_clmulepi64_si128(block, k, 0x11));
}

inline __m128i load128(const unsigned char *b)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(b));
}

// n >= 64.
[[gnu::target("pclmul,sse2")]] uint16_t clmulUpdate(uint16_t crc, const unsigned char *b, size_t n)
{
    // The running value enters as the message's first two bytes would.
    __m128i a0 = _mm_xor_si128(load128(b), _mm_cvtsi32_si128(crc));
    __m128i a1 = load128(b + 16);
    __m128i a2 = load128(b + 32);
    __m128i a3 = load128(b + 48);
    b += 64;
    n -= 64;
    const __m128i k512 = constants(kFold512);
    while (n >= 64) {
        a0 = _mm_xor_si128(fold(a0, k512), load128(b));
        a1 = _mm_xor_si128(fold(a1, k512), load128(b + 16));
        a2 = _mm_xor_si128(fold(a2, k512), load128(b + 32));
        a3 = _mm_xor_si128(fold(a3, k512), load128(b + 48));
        b += 64;
        n -= 64;
    }
    const __m128i k128 = constants(kFold128);
    __m128i f = _mm_xor_si128(_mm_xor_si128(fold(a0, constants(kFold384)), fold(a1, constants(kFold256))),
                              _mm_xor_si128(fold(a2, k128), a3));
    while (n >= 16) {
        f = _mm_xor_si128(fold(f, k128), load128(b));
        b += 16;
        n -= 16;
    }
    unsigned char last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(last), f);
    return tableUpdate(tableUpdate(0, last, sizeof last), b, n);
}

bool haveClmul()
{
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return have;
}
#endif

} // namespace

uint16_t Crc16::update(uint16_t crc, const void *p, size_t n)
{
    const auto *b = static_cast<const unsigned char *>(p);
#ifdef TARNIX_CRC16_CLMUL
    if (n >= 64 && haveClmul())
        return clmulUpdate(crc, b, n);
#endif
    return tableUpdate(crc, b, n);
}
