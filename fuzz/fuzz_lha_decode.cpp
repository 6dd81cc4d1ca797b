//
// Every LHA decoder on arbitrary packed bytes. Input layout:
//   byte 0     the method (index into the list below, modulo its size);
//              bit 7 set: the entry claims only half of the bytes given,
//              so reads beyond its packed size would show
//   byte 1     the read pattern: the packed bytes come in pieces whose
//              sizes a small generator seeded with this byte chooses
//              (bit 7 set: 1..64 bytes, else 1..80000), as a slow source
//              hands them out, so pieces end anywhere in a code
//   bytes 2-4  the unpacked size, little-endian (up to 16 MiB: enough for
//              the adaptive methods' rebuilds and several windows)
//   the rest   the packed bytes (well over one 64 KiB read of the decoder)
// Besides memory errors (ASan/UBSan) it traps on broken promises: reading
// past the packed size, writing past the unpacked size, going on after a
// table fault or a refused write.
#include "installer/lha/DecoderIo.h"

#include <cstdlib>
#include <cstring>

namespace {

const char *const methods[] = {"-lh0-", "-lz4-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-",
                               "-lh6-", "-lh7-", "-lzs-", "-lz5-", "-lh8-"};

class FuzzIo : public DecoderIo
{
public:
    FuzzIo(const uint8_t *data, size_t size, uint64_t packedSize, uint64_t unpackedSize, uint8_t pattern)
        : m_data(data), m_size(size), m_packedSize(packedSize), m_unpackedSize(unpackedSize),
          m_rng(pattern * 2654435761u + 1), m_maxPiece(pattern & 0x80 ? 64 : 80000)
    {
    }
    size_t readPacked(unsigned char *buf, size_t n) override
    {
        if (m_stopped || m_at + n > m_packedSize)
            std::abort();
        m_rng = m_rng * 1103515245u + 12345u;
        const size_t piece = 1 + (m_rng >> 8) % m_maxPiece;
        size_t k = n < m_size - m_at ? n : m_size - m_at;
        if (k > piece)
            k = piece;
        std::memcpy(buf, m_data + m_at, k);
        m_at += k;
        return k;
    }
    size_t write(const unsigned char *buf, size_t n) override
    {
        if (m_stopped || n == 0)
            std::abort();
        m_written += n;
        if (m_written > m_unpackedSize)
            std::abort();
        // Touch every byte, so a bad pointer shows here.
        for (size_t i = 0; i < n; ++i)
            m_sum += buf[i];
        // Now and then refuse a write, as a full disk would.
        if ((m_sum & 0x3ff) == 0x155) {
            m_stopped = true;
            return 0;
        }
        return n;
    }
    bool aborted() const override
    {
        if (m_stopped)
            std::abort(); // told already: the decoder must not go on
        return false;
    }
    void tableFault(const char *message) override
    {
        if (m_stopped || message == nullptr || std::strncmp(message, "Bad table (case ", 16) != 0)
            std::abort();
        m_stopped = true;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    uint64_t m_packedSize;
    uint64_t m_unpackedSize;
    uint32_t m_rng;
    uint32_t m_maxPiece;
    size_t m_at = 0;
    uint64_t m_written = 0;
    unsigned m_sum = 0;
    bool m_stopped = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr size_t Head = 5;
    if (size < Head)
        return 0;
    const char *method = methods[(data[0] & 0x7f) % (sizeof methods / sizeof methods[0])];
    const uint64_t unpacked = uint64_t(data[2]) | uint64_t(data[3]) << 8 | uint64_t(data[4]) << 16;
    const uint8_t *packed = data + Head;
    const size_t available = size - Head;
    const uint64_t packedSize = (data[0] & 0x80) ? available / 2 : available;
    FuzzIo io(packed, available, packedSize, unpacked, data[1]);
    decodeEntry(io, method, packedSize, unpacked);
    return 0;
}
