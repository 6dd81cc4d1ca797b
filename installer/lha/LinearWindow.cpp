#include "installer/lha/LinearWindow.h"

#include <algorithm>
#include <cstring>

namespace {
// Output room after the window: the window moves back to the start once
// per this many bytes, which keeps that move (one window's worth) rare
// while the whole buffer stays in the cache.
constexpr uint64_t AreaBytes = 128 * 1024;

size_t areaFor(unsigned size, uint64_t total)
{
    uint64_t pieces = std::max<uint64_t>(1, AreaBytes / size);
    // A small entry needs no more room than it fills.
    pieces = std::min<uint64_t>(pieces, total / size + 1);
    return size_t(pieces) * size;
}
} // namespace

LinearWindow::LinearWindow(DecoderIo &io, unsigned size, uint64_t total)
    : m_io(io), m_size(size), m_mask(size - 1), m_areaEnd(size + areaFor(size, total)),
      m_buf(new unsigned char[m_areaEnd + kSlack]), m_pos(size), m_pieceEnd(size_t(2) * size), m_left(total),
      m_done(total == 0)
{
    std::memset(m_buf.get(), 0x20, size);
}

void LinearWindow::flushPiece()
{
    if (!m_done && m_io.write(m_buf.get() + m_pieceEnd - m_size, m_size) != m_size)
        m_done = true;
    if (m_pieceEnd == m_areaEnd) {
        // Keep the piece just sent as the window, and what an inner loop
        // decoded past it, and start again after it.
        const size_t keepFrom = m_pieceEnd - m_size;
        std::memmove(m_buf.get(), m_buf.get() + keepFrom, m_pos - keepFrom);
        m_pos -= keepFrom;
        m_pieceEnd = m_size;
    }
    m_pieceEnd += m_size;
}

void LinearWindow::finish()
{
    const size_t pieceStart = m_pieceEnd - m_size;
    if (!m_done && m_pos > pieceStart)
        m_io.write(m_buf.get() + pieceStart, m_pos - pieceStart);
    m_done = true;
}

void LinearWindow::match(unsigned distance, unsigned length)
{
    if (m_done)
        return;
    // A match never runs past the entry's unpacked size.
    uint64_t n = length < m_left ? length : m_left;
    m_left -= n;
    const size_t back = size_t(distance & m_mask) + 1;
    while (n > 0) {
        const size_t run = size_t(std::min<uint64_t>(n, m_pieceEnd - m_pos));
        unsigned char *dst = m_buf.get() + m_pos;
        const unsigned char *src = dst - back;
        for (size_t i = 0; i < run; ++i)
            dst[i] = src[i];
        m_pos += run;
        n -= run;
        if (m_pos == m_pieceEnd) {
            flushPiece();
            if (m_done)
                return;
        }
    }
    if (m_left == 0)
        finish();
}
