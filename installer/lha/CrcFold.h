#pragma once
// Reflected CRCs of up to 32 bits by carry-less multiplication, several
// times faster than any table. The CRC of a message is that of any 16-byte
// block congruent to it modulo the polynomial, so 64 bytes at a time are
// folded into four 16-byte remainders, those into one such block, and the
// caller's table method finishes that block and the bytes that are left.
//
// Bit k of a 16-byte block loaded from memory is the coefficient of
// x^(127-k) (the first byte's lowest bit first, as a reflected CRC reads
// it). A block F is L x^64 + H (L its first eight bytes), and F x^d is
// congruent to L (x^(d+64) mod P) + H (x^d mod P). Multiplying two such
// reflected halves gives their product times x, so the constants are
// x^(d+63) and x^(d-1) modulo P, reflected into the top of a 64-bit half.
// Only for x86-64 processors with PCLMULQDQ; available() tells.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARNIX_CRC_FOLD 1
#include <immintrin.h>
#endif

// Eight bytes in little-endian order, whatever the machine's: how the
// table methods of both CRCs take their input.
inline uint64_t crcLoad64(const unsigned char *b)
{
    uint64_t v;
    std::memcpy(&v, b, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// Poly: the polynomial with its x^Degree term (0x18005 for the LHA CRC-16).
template <uint64_t Poly, unsigned Degree>
class CrcFold
{
public:
    // Fewer bytes than this go to the tables.
    static constexpr size_t kMinBytes = 64;

#ifdef TARNIX_CRC_FOLD
    static bool available()
    {
        static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
        return have;
    }

    // Carries the running register value crc on over n >= kMinBytes bytes
    // at p; finish(value, bytes, count) is the caller's table method, given
    // the folded block and then the rest.
    template <class Finish>
    [[gnu::target("pclmul,sse2")]] static uint32_t update(uint32_t crc, const unsigned char *b, size_t n,
                                                         Finish finish)
    {
        // The running value enters as the message's first bytes would.
        __m128i a0 = _mm_xor_si128(load(b), _mm_cvtsi32_si128(static_cast<int>(crc)));
        __m128i a1 = load(b + 16);
        __m128i a2 = load(b + 32);
        __m128i a3 = load(b + 48);
        b += 64;
        n -= 64;
        const __m128i k512 = constants(512);
        while (n >= 64) {
            a0 = _mm_xor_si128(fold(a0, k512), load(b));
            a1 = _mm_xor_si128(fold(a1, k512), load(b + 16));
            a2 = _mm_xor_si128(fold(a2, k512), load(b + 32));
            a3 = _mm_xor_si128(fold(a3, k512), load(b + 48));
            b += 64;
            n -= 64;
        }
        const __m128i k128 = constants(128);
        __m128i f = _mm_xor_si128(_mm_xor_si128(fold(a0, constants(384)), fold(a1, constants(256))),
                                  _mm_xor_si128(fold(a2, k128), a3));
        while (n >= 16) {
            f = _mm_xor_si128(fold(f, k128), load(b));
            b += 16;
            n -= 16;
        }
        unsigned char last[16];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(last), f);
        return finish(finish(0, last, sizeof last), b, n);
    }

private:
    static constexpr uint64_t xPowMod(unsigned n)
    {
        uint64_t r = 1;
        while (n--) {
            r <<= 1;
            if (r & (uint64_t(1) << Degree))
                r ^= Poly;
        }
        return r;
    }
    static constexpr long long reflect64(uint64_t v)
    {
        uint64_t r = 0;
        for (int i = 0; i < 64; ++i)
            if (v & (uint64_t(1) << i))
                r |= uint64_t(1) << (63 - i);
        return static_cast<long long>(r);
    }
    // The pair that moves a block on by d bits: low half for L, high for H.
    struct Pair
    {
        long long low, high;
    };
    static constexpr Pair pairFor(unsigned d) { return {reflect64(xPowMod(d + 63)), reflect64(xPowMod(d - 1))}; }
    static constexpr Pair k512 = pairFor(512), k384 = pairFor(384), k256 = pairFor(256), k128 = pairFor(128);

    static __m128i constants(unsigned d)
    {
        const Pair &p = d == 512 ? k512 : d == 384 ? k384 : d == 256 ? k256 : k128;
        return _mm_set_epi64x(p.high, p.low);
    }
    static __m128i load(const unsigned char *b) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(b)); }
    [[gnu::target("pclmul,sse2")]] static __m128i fold(__m128i block, __m128i k)
    {
        return _mm_xor_si128(_mm_clmulepi64_si128(block, k, 0x00), _mm_clmulepi64_si128(block, k, 0x11));
    }
#else
    static bool available() { return false; }
    template <class Finish>
    static uint32_t update(uint32_t crc, const unsigned char *b, size_t n, Finish finish)
    {
        return finish(crc, b, n);
    }
#endif
};
