#include "installer/LhaBitReader.h"

#include "installer/DecoderIo.h"

namespace {
// Big enough that readPacked is called rarely, small enough for the cache.
constexpr size_t ChunkSize = 64 * 1024;
}

LhaBitReader::LhaBitReader(DecoderIo &io, uint64_t packedSize)
    : m_io(io), m_unread(packedSize), m_chunk(new unsigned char[ChunkSize])
{
    m_next = m_end = m_chunk.get();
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
        m_next = m_chunk.get();
        m_end = m_next + got;
        return true;
    }
    return false;
}

void LhaBitReader::refillSlow()
{
    while (m_count <= 56) {
        if (m_next == m_end && !loadChunk()) {
            // Zero bits past the end; the buffer already holds zeros there.
            ++m_zeroBytes;
            m_count += 8;
            continue;
        }
        m_buf |= uint64_t(*m_next++) << (56 - m_count);
        m_count += 8;
    }
}
