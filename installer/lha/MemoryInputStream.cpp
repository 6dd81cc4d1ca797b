#include "installer/lha/MemoryInputStream.h"

#include <algorithm>
#include <cstring>

size_t MemoryInputStream::read(void *buf, size_t n)
{
    size_t take = std::min(n, m_size - m_pos);
    if (take)
        std::memcpy(buf, m_data + m_pos, take);
    m_pos += take;
    return take;
}

bool MemoryInputStream::seek(uint64_t pos)
{
    if (pos > m_size)
        return false;
    m_pos = static_cast<size_t>(pos);
    return true;
}
