#pragma once
// What the decoder tests share: a DecoderIo that records everything the
// decoder does, a bit writer for hand-made streams and the fixtures.
#include "installer/lha/DecoderIo.h"
#include "support/TempHome.h"
#include "tests/installer/LhaTestArchive.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Serves `packed` (and nothing beyond it, as the worker does) and records
// every call. The abort flag can be made to rise at a given check or write.
class RecordingIo : public DecoderIo
{
public:
    explicit RecordingIo(std::vector<unsigned char> packed = {}) : m_packed(std::move(packed)) {}

    size_t readPacked(unsigned char *buf, size_t n) override
    {
        ++reads;
        requested = std::max<uint64_t>(requested, m_at + n);
        size_t piece = maxRead;
        if (!readPieces.empty())
            piece = readPieces[std::min(reads - 1, readPieces.size() - 1)];
        size_t k = std::min({n, m_packed.size() - m_at, piece});
        std::memcpy(buf, m_packed.data() + m_at, k);
        m_at += k;
        return k;
    }
    size_t write(const unsigned char *buf, size_t n) override
    {
        if (flag) {
            ++writesAfterAbort;
            return 0;
        }
        pieces.push_back(n);
        out.insert(out.end(), buf, buf + n);
        if (failWriteAt != 0 && pieces.size() >= failWriteAt) {
            flag = seenAbort = true; // a failed write sets the flag, returns 0
            return 0;
        }
        if (abortAfterWrites != 0 && pieces.size() >= abortAfterWrites)
            flag = true;
        return n;
    }
    bool aborted() const override
    {
        if (seenAbort)
            ++checksAfterAbort;
        ++checks;
        if (abortAtCheck != 0 && checks >= abortAtCheck)
            flag = true;
        seenAbort = flag;
        return flag;
    }
    void tableFault(const char *message) override
    {
        faults.push_back(message);
        flag = seenAbort = true;
    }

    // Bytes the decoder took from the packed input.
    size_t consumed() const { return m_at; }

    // Knobs.
    size_t maxRead = ~size_t(0);     // largest piece one readPacked returns
    std::vector<size_t> readPieces;  // ...or these, one per call (the last one repeats)
    size_t abortAtCheck = 0;         // the flag rises at this aborted() call
    size_t abortAfterWrites = 0;     // ...or once this many pieces are out
    size_t failWriteAt = 0;          // this write fails

    // What happened.
    std::vector<unsigned char> out;
    std::vector<size_t> pieces;
    std::vector<std::string> faults;
    size_t reads = 0;
    uint64_t requested = 0;  // the furthest byte any read asked for
    mutable size_t checks = 0;
    mutable size_t checksAfterAbort = 0;  // asked again after being told
    mutable bool seenAbort = false;
    size_t writesAfterAbort = 0;
    mutable bool flag = false;

private:
    std::vector<unsigned char> m_packed;
    size_t m_at = 0;
};

// Most significant bit first, as the LHA methods read them.
class BitWriter
{
public:
    BitWriter &put(uint32_t value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;) {
            if (m_used % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() |= uint8_t(0x80 >> (m_used % 8));
            ++m_used;
        }
        return *this;
    }
    // A bit string such as "1101".
    BitWriter &bits(const char *s)
    {
        for (; *s; ++s)
            put(*s == '1', 1);
        return *this;
    }
    std::vector<unsigned char> bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
    size_t m_used = 0;
};

inline std::string decoderFixture(const std::string &name)
{
    return sourceDir().toStdString() + "/tests/installer/fixtures/decoders/" + name;
}

// An entry's packed bytes, cut out of its archive.
inline std::vector<unsigned char> packedBytes(const std::vector<unsigned char> &archive, const LhaTestEntry &e)
{
    return std::vector<unsigned char>(archive.begin() + long(e.dataOffset),
                                      archive.begin() + long(e.dataOffset + e.packedSize));
}

// One entry of a fixture archive with its packed bytes.
struct FixtureEntry
{
    LhaTestEntry header;
    std::vector<unsigned char> packed;
};

inline bool findFixtureEntry(const std::string &archive, const std::string &name, FixtureEntry &found)
{
    const std::vector<unsigned char> bytes = readTestFile(decoderFixture(archive));
    for (const LhaTestEntry &e : readLhaTestArchive(bytes)) {
        if (e.name == name) {
            found.header = e;
            found.packed = packedBytes(bytes, e);
            return true;
        }
    }
    return false;
}
