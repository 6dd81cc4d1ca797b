// Long hand-made streams of the block Huffman methods, against a byte model
// of the ring window: a megabyte of random literals and matches of every
// kind (runs, short repeats, the longest matches, distances up to the
// largest the method can send, beyond the window for -lh4-), in blocks of
// random sizes. Far more than any fixture, so the decoders' fast paths,
// their window moves and the block edges all meet every kind of match.
#include "installer/lha/DecoderIo.h"
#include "tests/installer/DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct StreamMethod
{
    const char *method;
    unsigned window;
    unsigned positionCodes;
    unsigned positionFieldBits;
};

const StreamMethod streamMethods[] = {
    {"-lh4-", 4096, 14, 4},
    {"-lh5-", 8192, 14, 4},
    {"-lh6-", 32768, 16, 5},
    {"-lh7-", 65536, 17, 5},
};

// A complete code over n symbols: the first 2^L - n one bit shorter.
std::vector<uint8_t> completeLengths(unsigned n)
{
    unsigned L = 0;
    while ((1u << L) < n)
        ++L;
    std::vector<uint8_t> len(n, uint8_t(L));
    for (unsigned s = 0; s < (1u << L) - n; ++s)
        len[s] = uint8_t(L - 1);
    return len;
}

// The canonical codes of a set of lengths.
std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t> &len)
{
    std::vector<uint32_t> code(len.size());
    uint32_t c = 0;
    for (unsigned l = 1; l <= 16; ++l, c <<= 1) {
        for (size_t s = 0; s < len.size(); ++s)
            if (len[s] == l)
                code[s] = c++;
    }
    return code;
}

struct Token
{
    unsigned length; // 0: a literal
    unsigned value;  // the byte, or the distance
};

struct Stream
{
    std::vector<unsigned char> packed;
    std::vector<unsigned char> unpacked;
};

Stream makeStream(const StreamMethod &m, uint32_t seed)
{
    std::mt19937 rng(seed);
    const std::vector<uint8_t> mainLen = completeLengths(510);
    const std::vector<uint32_t> mainCode = canonicalCodes(mainLen);
    const std::vector<uint8_t> posLen = completeLengths(m.positionCodes);
    const std::vector<uint32_t> posCode = canonicalCodes(posLen);
    const unsigned maxDistance = (1u << (m.positionCodes - 1)) - 1;

    Stream s;
    std::vector<unsigned char> ring(m.window, 0x20);
    unsigned pos = 0;
    BitWriter w;
    while (s.unpacked.size() < (1u << 20)) {
        std::vector<Token> tokens(1 + rng() % 20000);
        for (Token &t : tokens) {
            if (rng() % 5 < 2) {
                t = {0, unsigned(rng() % 4 ? 'a' + rng() % 8 : rng() % 256)};
            } else {
                const unsigned k = rng() % 16;
                t.length = k < 10 ? 3 + rng() % 8 : k < 14 ? 3 + rng() % 254 : 256;
                switch (rng() % 6) {
                case 0: t.value = rng() % 8; break;                  // a run or a short repeat
                case 1: t.value = 8 + rng() % 8; break;
                case 2: t.value = maxDistance - rng() % 32; break;   // as far back as can be sent
                case 3: t.value = m.window - 1 - rng() % 16; break;
                default: t.value = rng() % (maxDistance + 1); break;
                }
            }
            if (t.length == 0) {
                ring[pos] = static_cast<unsigned char>(t.value);
                s.unpacked.push_back(ring[pos]);
                pos = (pos + 1) % m.window;
                continue;
            }
            unsigned from = (pos - t.value - 1) % m.window;
            for (unsigned i = 0; i < t.length; ++i) {
                ring[pos] = ring[from];
                s.unpacked.push_back(ring[pos]);
                pos = (pos + 1) % m.window;
                from = (from + 1) % m.window;
            }
        }
        // The block: its code count, a pre-code naming lengths 8 and 9
        // (symbols 10 and 11), the main code in it, the position code.
        w.put(uint32_t(tokens.size()) & 0xffff, 16);
        w.put(12, 5);
        for (unsigned i = 0; i < 12; ++i) {
            w.put(i >= 10 ? 1 : 0, 3);
            if (i == 2)
                w.put(0, 2);
        }
        w.put(510, 9);
        for (uint8_t l : mainLen)
            w.put(l == 8 ? 0 : 1, 1);
        w.put(m.positionCodes, m.positionFieldBits);
        for (uint8_t l : posLen)
            w.put(l, 3);
        for (const Token &t : tokens) {
            if (t.length == 0) {
                w.put(mainCode[t.value], mainLen[t.value]);
                continue;
            }
            const unsigned sym = t.length + 253;
            w.put(mainCode[sym], mainLen[sym]);
            unsigned j = 0;
            while ((1u << j) <= t.value)
                ++j;
            w.put(posCode[j], posLen[j]);
            if (j > 1)
                w.put(t.value - (1u << (j - 1)), j - 1);
        }
    }
    s.packed = w.bytes();
    return s;
}

// Lends the decoder the flag itself, as the extraction worker does.
class FlagIo : public RecordingIo
{
public:
    using RecordingIo::RecordingIo;
    const std::atomic<int> *abortFlag() const override { return &raised; }
    size_t write(const unsigned char *buf, size_t n) override
    {
        const size_t r = RecordingIo::write(buf, n);
        if (raiseAfterWrites != 0 && pieces.size() >= raiseAfterWrites)
            raised = 1;
        return r;
    }
    std::atomic<int> raised{0};
    size_t raiseAfterWrites = 0;
};

TEST(DecodersLong, RandomStreamsDecodeAsTheRingWindowDoes)
{
    for (const StreamMethod &m : streamMethods) {
        const Stream s = makeStream(m, m.window);
        for (bool lendFlag : {false, true}) {
            SCOPED_TRACE(std::string(m.method) + (lendFlag ? " flag" : " call"));
            FlagIo flagIo(s.packed);
            RecordingIo callIo(s.packed);
            RecordingIo &io = lendFlag ? flagIo : callIo;
            decodeEntry(io, m.method, s.packed.size(), s.unpacked.size());
            EXPECT_TRUE(io.faults.empty());
            ASSERT_EQ(io.out.size(), s.unpacked.size());
            EXPECT_TRUE(io.out == s.unpacked);
            std::vector<size_t> pieces(s.unpacked.size() / m.window, m.window);
            if (s.unpacked.size() % m.window != 0)
                pieces.push_back(s.unpacked.size() % m.window);
            EXPECT_EQ(io.pieces, pieces);
            // Cut short: the same bytes up to there.
            RecordingIo cut(s.packed);
            decodeEntry(cut, m.method, s.packed.size(), 300001);
            ASSERT_EQ(cut.out.size(), 300001u);
            EXPECT_TRUE(std::equal(cut.out.begin(), cut.out.end(), s.unpacked.begin()));
        }
    }
}

// A flag lent to the decoder is read before every code: raised during the
// output, nothing more is written and no further code is decoded.
TEST(DecodersLong, ALentFlagStopsTheDecoder)
{
    for (const StreamMethod &m : streamMethods) {
        SCOPED_TRACE(m.method);
        const Stream s = makeStream(m, 7);
        for (size_t after : {size_t(1), size_t(5)}) {
            FlagIo io(s.packed);
            io.raiseAfterWrites = after;
            decodeEntry(io, m.method, s.packed.size(), s.unpacked.size());
            EXPECT_EQ(io.pieces.size(), after);
            EXPECT_EQ(io.checks, 0u); // the flag was read, aborted() never called
        }
    }
}

} // namespace
