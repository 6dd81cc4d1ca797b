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
    // The reading position. A decoder's inner loop may copy it into a local
    // (so the compiler keeps it in registers), use the static functions on
    // it, and hand it back with setCursor() before any other call.
    struct Cursor
    {
        uint64_t buf = 0;                     // left-aligned bit buffer
        unsigned count = 0;                   // valid bits in buf
        const unsigned char *next = nullptr;  // next byte of the chunk
        const unsigned char *end = nullptr;   // end of the chunk
    };

    // Reads at most packedSize bytes through io.readPacked, never more.
    LhaBitReader(DecoderIo &io, uint64_t packedSize);
    LhaBitReader(const LhaBitReader &) = delete;
    LhaBitReader &operator=(const LhaBitReader &) = delete;

    // True when fillFast() can top the cursor up without a new chunk.
    static bool canFillFast(const Cursor &c) { return c.end - c.next >= 8; }
    // Tops up to at least 56 bits; only when canFillFast(). Every fill
    // leaves 56..63 bits, so the count here is below 64.
    static void fillFast(Cursor &c)
    {
        // Whole bytes that fit are counted; the bits of a partly loaded byte
        // sit below count and are loaded again, identically, next time. So
        // a buffer that is already full enough takes the same bits again
        // and no byte: no branch that the data could make mispredicted.
        c.buf |= loadBigEndian(c.next) >> c.count;
        c.next += (63 - c.count) >> 3;
        c.count |= 56;
    }
    static uint32_t peek(const Cursor &c, unsigned n) { return uint32_t(c.buf >> (64 - n)); }
    static void skip(Cursor &c, unsigned n)
    {
        c.buf <<= n;
        c.count -= n;
    }
    static uint32_t take(Cursor &c, unsigned n)
    {
        if (n == 0)
            return 0;
        const uint32_t v = peek(c, n);
        skip(c, n);
        return v;
    }

    const Cursor &cursor() const { return m_cur; }
    void setCursor(const Cursor &c) { m_cur = c; }

    // Makes at least 56 bits available. Every decoder calls it once per code
    // and then takes up to 56 bits without further checks.
    void fill()
    {
        if (canFillFast(m_cur))
            fillFast(m_cur);
        else
            refillSlow();
    }
    // The next n bits (1..32) without consuming them.
    uint32_t peek(unsigned n) const { return peek(m_cur, n); }
    // All buffered bits, left-aligned (for walking a tree bit by bit).
    uint64_t bits() const { return m_cur.buf; }
    void skip(unsigned n) { skip(m_cur, n); }
    // The next n bits (0..32) as a number; needs a fill() for them first.
    uint32_t take(unsigned n) { return take(m_cur, n); }
    // fill() and take(n) together, for the rarely used paths (table headers).
    uint32_t get(unsigned n)
    {
        fill();
        return take(n);
    }

    // True once a decoder consumed a bit that lies past the packed input.
    // Whatever it decoded from that bit on is not part of the entry.
    bool exhausted() const { return m_zeroBytes * 8 > m_cur.count; }
    // True once the zero bits after the input are in the buffer: from then
    // on every code must be checked with exhausted().
    bool padded() const { return m_zeroBytes != 0; }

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
    Cursor m_cur;
    uint64_t m_zeroBytes = 0;       // zero bytes supplied after the input
};
