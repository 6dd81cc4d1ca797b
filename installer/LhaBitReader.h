#pragma once
// The bit stream every LHA decoder reads: most significant bit first, taken
// from the entry's packed bytes in large chunks. After the packed bytes are
// used up it supplies zero bits, and it remembers when a decoder has eaten
// into them, so a truncated or lying entry stops instead of producing
// output from nothing.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class DecoderIo;

class LhaBitReader
{
public:
    // Reads at most packedSize bytes through io.readPacked, never more.
    LhaBitReader(DecoderIo &io, uint64_t packedSize);
    LhaBitReader(const LhaBitReader &) = delete;
    LhaBitReader &operator=(const LhaBitReader &) = delete;

    // Makes at least 56 bits available. Every decoder calls it once per code
    // and then takes up to 56 bits without further checks.
    void fill()
    {
        if (m_count > 56)
            return;
        if (m_end - m_next >= 8) {
            // Whole bytes that fit are counted; the bits of a partly loaded
            // byte sit below m_count and are loaded again, identically, by
            // the next refill.
            m_buf |= loadBigEndian(m_next) >> m_count;
            m_next += (63 - m_count) >> 3;
            m_count |= 56;
        } else {
            refillSlow();
        }
    }

    // The next n bits (1..32) without consuming them.
    uint32_t peek(unsigned n) const { return uint32_t(m_buf >> (64 - n)); }
    // All buffered bits, left-aligned (for walking a tree bit by bit).
    uint64_t bits() const { return m_buf; }
    void skip(unsigned n)
    {
        m_buf <<= n;
        m_count -= n;
    }
    // The next n bits (0..32) as a number; needs a fill() for them first.
    uint32_t take(unsigned n)
    {
        if (n == 0)
            return 0;
        uint32_t v = peek(n);
        skip(n);
        return v;
    }
    // fill() and take(n) together, for the rarely used paths (table headers).
    uint32_t get(unsigned n)
    {
        fill();
        return take(n);
    }

    // True once a decoder consumed a bit that lies past the packed input.
    // Whatever it decoded from that bit on is not part of the entry.
    bool exhausted() const { return m_zeroBytes * 8 > m_count; }

private:
    static uint64_t loadBigEndian(const unsigned char *p)
    {
        uint64_t v;
        std::memcpy(&v, p, 8);
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap64(v);
        return v;
    }
    void refillSlow();
    bool loadChunk();

    DecoderIo &m_io;
    uint64_t m_unread;              // packed bytes not yet requested
    std::unique_ptr<unsigned char[]> m_chunk;
    const unsigned char *m_next = nullptr;
    const unsigned char *m_end = nullptr;
    uint64_t m_buf = 0;             // left-aligned bit buffer
    unsigned m_count = 0;           // valid bits in m_buf
    uint64_t m_zeroBytes = 0;       // zero bytes supplied after the input
};
