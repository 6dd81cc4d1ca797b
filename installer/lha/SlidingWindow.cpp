#include "installer/lha/SlidingWindow.h"

#include <cstring>

SlidingWindow::SlidingWindow(DecoderIo &io, unsigned size, uint64_t total)
    : m_io(io), m_buf(new unsigned char[size]), m_size(size), m_mask(size - 1), m_left(total),
      m_done(total == 0)
{
    std::memset(m_buf.get(), 0x20, size);
}

void SlidingWindow::flushWhole()
{
    m_pos = 0;
    if (m_done)
        return;
    if (m_io.write(m_buf.get(), m_size) != m_size)
        m_done = true;
}

void SlidingWindow::finish()
{
    if (!m_done && m_pos > 0)
        m_io.write(m_buf.get(), m_pos);
    m_done = true;
}

void SlidingWindow::copy(unsigned from, unsigned length)
{
    if (m_done)
        return;
    // A match never runs past the entry's unpacked size.
    unsigned n = length < m_left ? length : unsigned(m_left);
    m_left -= n;
    from &= m_mask;
    unsigned char *const base = m_buf.get();
    while (n > 0) {
        // The longest stretch in which neither end wraps.
        unsigned run = n;
        if (run > m_size - m_pos)
            run = m_size - m_pos;
        if (run > m_size - from)
            run = m_size - from;
        unsigned char *dst = base + m_pos;
        const unsigned char *src = base + from;
        const unsigned gap = m_pos - from; // meaningful when from < m_pos
        if (from < m_pos && gap < 8) {
            // Source and destination overlap closely: the copy repeats the
            // last `gap` bytes, which only a byte-wise copy gets right.
            if (gap == 1) {
                std::memset(dst, *src, run);
            } else {
                for (unsigned i = 0; i < run; ++i)
                    dst[i] = src[i];
            }
        } else {
            // Eight bytes at a time is exact here: each load reads bytes that
            // are already final (source at least 8 behind), or the source is
            // ahead of the destination, where a forward copy reads every
            // byte before it is overwritten.
            unsigned i = 0;
            for (; i + 8 <= run; i += 8) {
                unsigned char tmp[8];
                std::memcpy(tmp, src + i, 8);
                std::memcpy(dst + i, tmp, 8);
            }
            for (; i < run; ++i)
                dst[i] = src[i];
        }
        n -= run;
        m_pos += run;
        from = (from + run) & m_mask;
        if (m_pos == m_size) {
            flushWhole();
            if (m_done)
                return;
        }
    }
    if (m_left == 0)
        finish();
}
