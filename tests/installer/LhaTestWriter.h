#pragma once
// A small LHA writer for the tests: headers of every level with the
// extended headers we choose, and the means to make them lie. It stores
// data as given (the method name is only a label), which is all the header
// and worker tests need.
#include "installer/lha/Crc16.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TestEntry
{
    std::string method = "-lh0-";
    int level = 2;
    std::string name;     // raw bytes: the level-0/1 name, or ext 0x01 at levels 1-3
    std::string dir;      // raw bytes for ext 0x02 (0xFF between folders); empty = none
    std::string data;     // the packed bytes
    int64_t unpacked = -1; // -1: data.size()
    int32_t crc = -1;      // -1: CRC-16 of data
    uint32_t time = 1561871109; // level 2/3: Unix seconds; level 0/1: a DOS date/time
    uint8_t attribute = 0x20;
    uint8_t osId = 'M';
    bool headerCrc = true;      // levels 2/3: put an ext 0x00 first
    bool nameInBase = true;     // level 1: name in the base header (else ext 0x01)
    std::vector<std::pair<uint8_t, std::string>> ext; // more extended headers, in order
    int64_t statedSizeDelta = 0; // added to the stated header size (levels 2/3)
    bool badSum = false;         // levels 0/1: a wrong 8-bit sum
    bool padding = false;        // levels 2/3: one padding byte after the chain
    bool crcCoversPadding = true; // the header CRC is taken over the padding too
};

inline void putLe(std::string &s, size_t at, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string le(uint64_t v, int bytes)
{
    std::string s(bytes, '\0');
    putLe(s, 0, v, bytes);
    return s;
}

inline uint16_t crc16(const std::string &s)
{
    return Crc16::update(0, s.data(), s.size());
}

// The header and data of one entry.
inline std::string buildEntry(const TestEntry &t)
{
    const uint64_t unpacked = t.unpacked < 0 ? t.data.size() : static_cast<uint64_t>(t.unpacked);
    const uint16_t crc = t.crc < 0 ? crc16(t.data) : static_cast<uint16_t>(t.crc);
    const int sizeField = t.level == 3 ? 4 : 2;

    std::vector<std::pair<uint8_t, std::string>> exts;
    if (t.level >= 2 && t.headerCrc)
        exts.push_back({0x00, std::string(2, '\0')});
    if (t.level >= 2 || (t.level == 1 && !t.nameInBase))
        exts.push_back({0x01, t.name});
    if (!t.dir.empty())
        exts.push_back({0x02, t.dir});
    for (const auto &e : t.ext)
        exts.push_back(e);
    std::string extBytes;
    for (size_t i = 0; i < exts.size(); ++i) {
        extBytes += static_cast<char>(exts[i].first);
        extBytes += exts[i].second;
        const uint64_t next = i + 1 < exts.size() ? 1 + exts[i + 1].second.size() + sizeField : 0;
        extBytes += le(next, sizeField);
    }
    const uint64_t firstExt = exts.empty() ? 0 : 1 + exts[0].second.size() + sizeField;

    std::string h;
    if (t.level <= 1) {
        const std::string baseName = (t.level == 0 || t.nameInBase) ? t.name : std::string();
        const size_t n = baseName.size();
        h.assign(t.level == 0 ? 24 + n : 27 + n, '\0');
        h.replace(2, 5, t.method);
        const uint64_t packed = t.data.size() + (t.level == 1 ? extBytes.size() : 0);
        putLe(h, 7, packed, 4);
        putLe(h, 11, unpacked, 4);
        putLe(h, 15, t.time, 4);
        h[19] = static_cast<char>(t.level == 0 ? t.attribute : 0x20);
        h[20] = static_cast<char>(t.level);
        h[21] = static_cast<char>(n);
        h.replace(22, n, baseName);
        putLe(h, 22 + n, crc, 2);
        if (t.level == 1) {
            h[24 + n] = static_cast<char>(t.osId);
            putLe(h, 25 + n, firstExt, 2);
        }
        h[0] = static_cast<char>(h.size() - 2);
        unsigned sum = 0;
        for (size_t i = 2; i < h.size(); ++i)
            sum += static_cast<unsigned char>(h[i]);
        h[1] = static_cast<char>((sum + (t.badSum ? 1 : 0)) & 0xFF);
        return h + extBytes + t.data;
    }

    const size_t fixed = t.level == 2 ? 26 : 32;
    h.assign(fixed, '\0');
    h.replace(2, 5, t.method);
    putLe(h, 7, t.data.size(), 4);
    putLe(h, 11, unpacked, 4);
    putLe(h, 15, t.time, 4);
    h[19] = 0x20;
    h[20] = static_cast<char>(t.level);
    putLe(h, 21, crc, 2);
    h[23] = static_cast<char>(t.osId);
    h += extBytes;
    if (t.padding)
        h += '\0';
    const uint64_t total = h.size() + t.statedSizeDelta;
    if (t.level == 2) {
        putLe(h, 0, total, 2);
        putLe(h, 24, firstExt, 2);
    } else {
        putLe(h, 0, 4, 2);
        putLe(h, 24, total, 4);
        putLe(h, 28, firstExt, 4);
    }
    if (t.headerCrc) {
        // CRC of the header as written, its own field zero.
        const std::string covered = t.padding && !t.crcCoversPadding ? h.substr(0, h.size() - 1) : h;
        putLe(h, fixed + 1, crc16(covered), 2);
    }
    return h + t.data;
}

// Entries one after another and the end mark.
inline std::string buildArchive(const std::vector<TestEntry> &entries)
{
    std::string s;
    for (const auto &e : entries)
        s += buildEntry(e);
    s += '\0';
    return s;
}
