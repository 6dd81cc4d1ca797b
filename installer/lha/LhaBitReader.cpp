#include "installer/lha/LhaBitReader.h"

#include "installer/lha/DecoderIo.h"

namespace {
// Big enough that readPacked is called rarely, small enough for the cache.
constexpr size_t ChunkSize = 64 * 1024;
}

LhaBitReader::LhaBitReader(DecoderIo &io, uint64_t packedSize)
    : m_io(io), m_unread(packedSize), m_chunk(new unsigned char[ChunkSize])
{
    m_cur.next = m_cur.end = m_chunk.get();
}

bool LhaBitReader::loadChunk()
{
    while (m_unread > 0) {
        size_t want = m_unread < ChunkSize ? size_t(m_unread) : ChunkSize;
        size_t got = m_io.readPacked(m_chunk.get(), want);
        if (got == 0 || got > want) {
            // The entry's data ended early (or the source misbehaved): what
            // follows is treated as the end of the input.
            m_unread = 0;
            return false;
        }
        m_unread -= got;
        m_cur.next = m_chunk.get();
        m_cur.end = m_cur.next + got;
        return true;
    }
    return false;
}

void LhaBitReader::refillSlow()
{
    // Stops at 56..63 bits, never 64: fillFast() shifts by the count and
    // moves on by (63 - count) / 8 bytes, so a full buffer there would be
    // an undefined shift and a step backwards through memory. (Codes of 0
    // bits leave the count at 56 across a chunk's edge.)
    while (m_cur.count < 56) {
        if (m_cur.next == m_cur.end && !loadChunk()) {
            // Zero bits past the end; the buffer already holds zeros there.
            ++m_zeroBytes;
            m_cur.count += 8;
            continue;
        }
        m_cur.buf |= uint64_t(*m_cur.next++) << (56 - m_cur.count);
        m_cur.count += 8;
    }
}
