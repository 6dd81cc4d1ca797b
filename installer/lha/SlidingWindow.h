#pragma once
// The LZ window every compressed method decodes into. It doubles as the
// output buffer: each time it fills up it goes to the output routine whole,
// and once the entry's unpacked size is reached the filled part follows.
// Every index is masked, and a match is cut at the unpacked size, so no
// input can move a copy outside the window or make the entry grow.
#include "installer/lha/DecoderIo.h"

#include <cstdint>
#include <memory>

class SlidingWindow
{
public:
    // size: a power of two (2048..65536); every byte starts as a blank.
    // total: the entry's unpacked size (0 = nothing to do, done() at once).
    SlidingWindow(DecoderIo &io, unsigned size, uint64_t total);
    SlidingWindow(const SlidingWindow &) = delete;
    SlidingWindow &operator=(const SlidingWindow &) = delete;

    // The window's bytes, for methods that pre-fill it before decoding.
    unsigned char *data() { return m_buf.get(); }
    unsigned size() const { return m_size; }
    // True once the unpacked size is reached or the output routine refused
    // a piece (abort or write failure): the decoder stops.
    bool done() const { return m_done; }

    void literal(unsigned char c)
    {
        m_buf[m_pos] = c;
        if (++m_pos == m_size)
            flushWhole();
        if (--m_left == 0)
            finish();
    }
    // Copies `length` bytes starting at window index `from` (taken modulo
    // the size) to the current position, as a byte-by-byte copy would.
    void copy(unsigned from, unsigned length);
    // Copies from `distance` + 1 bytes back.
    void match(unsigned distance, unsigned length)
    {
        copy(m_pos - distance - 1, length);
    }

    // Writes the filled part (nothing when it is empty) and stops. Called
    // when the count is reached and when the input ends early.
    void finish();

private:
    void flushWhole();

    DecoderIo &m_io;
    std::unique_ptr<unsigned char[]> m_buf;
    unsigned m_size;
    unsigned m_mask;
    unsigned m_pos = 0;
    uint64_t m_left;
    bool m_done;
};
