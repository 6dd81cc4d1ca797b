#pragma once
// The LZ window of the block Huffman methods, kept in one straight run of
// memory instead of a ring: the window's last `size` bytes always lie just
// before the position, so a match never wraps, and the room past the
// position is scratch that a copy may overrun by whole words. To the
// output routine it behaves as SlidingWindow does: the output goes out in
// pieces of exactly `size` bytes, each as soon as it is complete, and once
// the unpacked size is reached the filled part follows. Distances are taken
// modulo the size, a match is cut at the unpacked size, and the window
// starts out as blanks, so a stream decodes to the same bytes either way.
#include "installer/lha/DecoderIo.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class LinearWindow
{
public:
    // Bytes past pieceEnd() that a decoder's inner loop may store into.
    static constexpr size_t kSlack = 512;

    // size: a power of two (2048..65536); every byte starts as a blank.
    // total: the entry's unpacked size (0 = nothing to do, done() at once).
    LinearWindow(DecoderIo &io, unsigned size, uint64_t total);
    LinearWindow(const LinearWindow &) = delete;
    LinearWindow &operator=(const LinearWindow &) = delete;

    unsigned size() const { return m_size; }
    // Bytes still to decode before the unpacked size is reached.
    uint64_t remaining() const { return m_left; }
    // True once the unpacked size is reached or the output routine refused
    // a piece (abort or write failure): the decoder stops.
    bool done() const { return m_done; }

    void literal(unsigned char c)
    {
        m_buf[m_pos++] = c;
        if (m_pos == m_pieceEnd)
            flushPiece();
        if (--m_left == 0)
            finish();
    }
    // Copies `length` bytes from `distance` (modulo the size) + 1 bytes
    // back, as a byte-by-byte copy would.
    void match(unsigned distance, unsigned length);
    // Writes the filled part (nothing when it is empty) and stops. Called
    // when the count is reached and when the input ends early.
    void finish();

    // For a decoder's inner loop that stores bytes itself: data()[position()]
    // is the next byte, the `size` bytes before it are the window. The loop
    // may go on while the position is below pieceEnd() and the remaining
    // count stays above zero, storing at most kSlack bytes past pieceEnd();
    // advance() then takes the new position (and sends a completed piece).
    unsigned char *data() { return m_buf.get(); }
    size_t position() const { return m_pos; }
    size_t pieceEnd() const { return m_pieceEnd; }
    void advance(size_t position)
    {
        m_left -= position - m_pos;
        m_pos = position;
        if (m_pos >= m_pieceEnd)
            flushPiece();
    }

private:
    void flushPiece();

    DecoderIo &m_io;
    unsigned m_size;
    unsigned m_mask;
    size_t m_areaEnd;  // the last piece ends here; then the window moves back
    std::unique_ptr<unsigned char[]> m_buf;
    size_t m_pos;
    size_t m_pieceEnd;
    uint64_t m_left;
    bool m_done;
};
