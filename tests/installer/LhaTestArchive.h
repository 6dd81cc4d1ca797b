#pragma once
// Just enough of the LHA header layout (levels 0, 1 and 2) to find each
// entry's packed bytes in a fixture, plus the CRC-16 the headers carry.
// Test and benchmark code only: it trusts its input far more than the
// installer's archive reader may.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct LhaTestEntry
{
    std::string method;  // "-lh5-"
    std::string name;
    int level = 0;
    size_t dataOffset = 0;
    uint64_t packedSize = 0;
    uint64_t unpackedSize = 0;
    uint16_t crc = 0;
};

inline std::vector<unsigned char> readTestFile(const std::string &path)
{
    std::vector<unsigned char> bytes;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return bytes;
    bytes.resize(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// CRC-16 as LHA uses it: reflected polynomial 0xA001, start 0.
inline uint16_t lhaCrc16(const unsigned char *p, size_t n, uint16_t crc = 0)
{
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// The entries of an archive that starts at offset 0. Stops at the end
// marker, at a level it does not know, or where a header would not fit.
inline std::vector<LhaTestEntry> readLhaTestArchive(const std::vector<unsigned char> &b)
{
    auto u16 = [&](size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return uint64_t(u16(at)) | uint64_t(u16(at + 2)) << 16; };
    std::vector<LhaTestEntry> out;
    size_t at = 0;
    while (at + 26 <= b.size() && b[at] != 0) {
        LhaTestEntry e;
        e.method.assign(reinterpret_cast<const char *>(&b[at + 2]), 5);
        e.packedSize = u32(at + 7);
        e.unpackedSize = u32(at + 11);
        e.level = b[at + 20];
        if (e.level == 0 || e.level == 1) {
            const size_t headerEnd = at + b[at] + 2;
            const size_t nameLen = b[at + 21];
            e.name.assign(reinterpret_cast<const char *>(&b[at + 22]), nameLen);
            e.crc = uint16_t(u16(at + 22 + nameLen));
            size_t p = headerEnd;
            if (e.level == 1) {
                for (size_t next = u16(headerEnd - 2); next >= 3 && p + next <= b.size(); ) {
                    const size_t size = next;
                    next = u16(p + size - 2);
                    p += size;
                    e.packedSize -= size;
                }
            }
            e.dataOffset = p;
        } else if (e.level == 2) {
            const size_t total = u16(at);
            e.crc = uint16_t(u16(at + 21));
            // Extended headers: type, data, size of the next one.
            size_t q = at + 26;
            size_t size = u16(at + 24);
            while (size >= 3 && q + size <= at + total) {
                if (b[q] == 0x01)
                    e.name.assign(reinterpret_cast<const char *>(&b[q + 1]), size - 3);
                const size_t next = u16(q + size - 2);
                q += size;
                size = next;
            }
            e.dataOffset = at + total;
        } else {
            break;
        }
        if (e.dataOffset + e.packedSize > b.size())
            break;
        at = e.dataOffset + e.packedSize;
        out.push_back(e);
    }
    return out;
}
