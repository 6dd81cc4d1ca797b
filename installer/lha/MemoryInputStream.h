#pragma once
// Bytes in memory as an archive (tests and the fuzz target). The bytes are
// not copied: the caller keeps them alive while the stream is used.
#include "installer/lha/InputStream.h"

class MemoryInputStream : public InputStream
{
public:
    MemoryInputStream(const void *data, size_t size)
        : m_data(static_cast<const unsigned char *>(data)), m_size(size) {}

    size_t read(void *buf, size_t n) override;
    bool seek(uint64_t pos) override;
    uint64_t tell() const override { return m_pos; }
    uint64_t size() const override { return m_size; }

private:
    const unsigned char *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
