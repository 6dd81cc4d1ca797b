// The parts every decoder is built from: the bit reader, the table builder
// and the window, each against a plain model of what it must do.
#include "installer/lha/HuffmanTable.h"
#include "installer/lha/LhaBitReader.h"
#include "installer/lha/LinearWindow.h"
#include "installer/lha/SlidingWindow.h"
#include "tests/installer/DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(DecodersParts, BitReaderReadsMsbFirstAndNeverPastThePackedSize)
{
    std::vector<unsigned char> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + (i >> 8));
    for (size_t packed : {size_t(0), size_t(1), size_t(9), size_t(65536), size_t(65537), size_t(150001)}) {
        SCOPED_TRACE(packed);
        RecordingIo io(bytes);
        io.maxRead = 1000;
        LhaBitReader in(io, packed);
        // Take the input in odd-sized pieces and compare with the bytes.
        uint64_t bit = 0;
        const unsigned widths[] = {1, 7, 13, 3, 16, 5, 9};
        for (size_t k = 0; bit < 8 * uint64_t(packed) + 64; ++k) {
            const unsigned w = widths[k % 7];
            const uint32_t got = in.get(w);
            uint32_t want = 0;
            for (unsigned i = 0; i < w; ++i, ++bit) {
                const size_t byte = size_t(bit / 8);
                const unsigned b = byte < packed ? (bytes[byte] >> (7 - bit % 8)) & 1 : 0;
                want = (want << 1) | b;
            }
            ASSERT_EQ(got, want) << "at bit " << bit;
            ASSERT_EQ(in.exhausted(), bit > 8 * uint64_t(packed)) << "at bit " << bit;
        }
        EXPECT_LE(io.requested, packed);
        EXPECT_EQ(io.consumed(), packed);
    }
}

// fill() with nothing taken in between, at every place a piece of the
// input can end: the buffer never holds a whole 64 bits (the fast fill
// shifts by the count), and the bits that follow are still the input's.
TEST(DecodersParts, BitReaderFillsWithoutTakingAcrossPieceEdges)
{
    std::vector<unsigned char> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(0x11 * i + 3);
    for (size_t first = 1; first <= 16; ++first) {
        for (unsigned skipped : {0u, 3u, 8u}) {
            SCOPED_TRACE(std::to_string(first) + " / " + std::to_string(skipped));
            RecordingIo io(bytes);
            io.readPieces = {first, 40};
            LhaBitReader in(io, bytes.size());
            in.fill();
            in.skip(skipped);
            for (int i = 0; i < 4; ++i) {
                in.fill();
                ASSERT_LT(in.cursor().count, 64u);
            }
            // Bits `skipped`.. of the input, 16 at a time.
            for (unsigned bit = skipped; bit + 16 <= 8 * 48; bit += 16) {
                const unsigned at = bit / 8, shift = bit % 8;
                const uint32_t three = uint32_t(bytes[at]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at + 2];
                ASSERT_EQ(in.get(16), (three >> (8 - shift)) & 0xFFFF) << "at bit " << bit;
                ASSERT_LT(in.cursor().count, 64u);
            }
        }
    }
}

// Decodes `bits` (a string of '0'/'1') to symbols until it is used up.
std::vector<unsigned> decodeAll(const HuffmanTable &t, const std::string &bits)
{
    BitWriter w;
    w.bits(bits.c_str());
    const std::vector<unsigned char> bytes = w.bytes();
    RecordingIo io(bytes);
    LhaBitReader in(io, bytes.size());
    std::vector<unsigned> out;
    for (;;) {
        in.fill();
        const unsigned s = t.decode(in);
        if (in.exhausted())
            break;
        out.push_back(s);
        if (out.size() > 1000)
            break;
    }
    return out;
}

TEST(DecodersParts, TableBuildsCanonicalCodes)
{
    // Lengths {2, 1, 3, 3}: symbol 1 = 0, symbol 0 = 10, 2 = 110, 3 = 111.
    HuffmanTable t(4, 8);
    const uint8_t lengths[] = {2, 1, 3, 3};
    ASSERT_EQ(t.build(lengths, 4), HuffmanTable::Fault::None);
    // Eight bits of "0" padding in the last byte would decode as symbol 1:
    // end on a byte boundary instead.
    EXPECT_EQ(decodeAll(t, "0" "10" "110" "111" "0" "10" "111" "0"),
              (std::vector<unsigned>{1, 0, 2, 3, 1, 0, 3, 1}));
}

TEST(DecodersParts, TableDecodesCodesLongerThanItsLookup)
{
    // Lengths 1, 2, ..., 15, 16, 16: a code that reaches 16 bits, decoded
    // through an 8-bit lookup and the tree behind it.
    uint8_t lengths[17];
    for (unsigned i = 0; i < 16; ++i)
        lengths[i] = uint8_t(i + 1);
    lengths[16] = 16;
    for (unsigned bits : {4u, 8u, 12u, 16u}) {
        SCOPED_TRACE(bits);
        HuffmanTable t(17, bits);
        ASSERT_EQ(t.build(lengths, 17), HuffmanTable::Fault::None);
        // Symbol i < 16 is i ones and a zero; 15 is fifteen ones, "0";
        // 16 is sixteen ones.
        std::string stream;
        std::vector<unsigned> want;
        for (unsigned s : {16u, 0u, 15u, 7u, 16u, 14u, 1u, 9u}) {
            stream += std::string(s == 16 ? 16 : s, '1') + (s == 16 ? "" : "0");
            want.push_back(s);
        }
        while (stream.size() % 8)
            stream += "0";
        std::vector<unsigned> got = decodeAll(t, stream);
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want);
    }
}

TEST(DecodersParts, TableFaults)
{
    using F = HuffmanTable::Fault;
    const struct
    {
        const char *what;
        std::vector<uint8_t> lengths;
        unsigned tableBits;
        F fault;
    } cases[] = {
        {"a length of 17", {1, 2, 17, 2}, 8, F::LengthAbove16},
        {"no code at all", {0, 0, 0}, 8, F::BadCode},
        {"half the code space", {1}, 8, F::BadCode},
        {"one code too many", {1, 2, 2, 2}, 8, F::BadCode},
        {"one 16-bit code missing", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 8, F::BadCode},
        {"twice the code space", {1, 1, 1, 1}, 8, F::TreeOverflow},
        {"twice, in long codes", std::vector<uint8_t>(8, 2), 1, F::TreeOverflow},
        {"a lookup wider than 16 bits", {1, 1}, 17, F::BadCode},
        {"more symbols than the table holds", std::vector<uint8_t>(21, 0), 8, F::BadCode},
        {"complete", {1, 2, 3, 3}, 8, F::None},
    };
    for (const auto &c : cases) {
        HuffmanTable t(20, c.tableBits);
        std::vector<uint8_t> lengths = c.lengths;
        EXPECT_EQ(int(t.build(lengths.data(), unsigned(lengths.size()))), int(c.fault)) << c.what;
    }
    EXPECT_STREQ(HuffmanTable::message(F::LengthAbove16), "Bad table (case a)");
    EXPECT_STREQ(HuffmanTable::message(F::BadCode), "Bad table (case b)");
    EXPECT_STREQ(HuffmanTable::message(F::TreeOverflow), "Bad table (case c)");
}

TEST(DecodersParts, SingleSymbolTableTakesNoBits)
{
    HuffmanTable t(10, 8);
    t.setSingle(7);
    RecordingIo io(std::vector<unsigned char>{0xA5});
    LhaBitReader in(io, 1);
    for (int i = 0; i < 3; ++i) {
        in.fill();
        EXPECT_EQ(t.decode(in), 7u);
    }
    EXPECT_EQ(in.get(8), 0xA5u);
}

// A window against a byte-by-byte model, with random literals and
// matches of every kind: overlapping, wrapping, source ahead of the
// position, distance 0 (a run), lengths up to 300. Distances run up to
// distanceRange (beyond the size they count modulo the size).
template <class Window>
void checkWindowAgainstModel(unsigned size, uint64_t total, unsigned distanceRange)
{
    std::mt19937 rng(size);
    RecordingIo io;
    Window win(io, size, total);
    std::vector<unsigned char> model(size, 0x20);
    std::vector<unsigned char> want;
    unsigned pos = 0;
    while (!win.done()) {
        if (rng() % 3 == 0) {
            const unsigned char c = static_cast<unsigned char>(rng());
            win.literal(c);
            model[pos] = c;
            pos = (pos + 1) % size;
            want.push_back(c);
            continue;
        }
        unsigned distance;
        switch (rng() % 4) {
        case 0: distance = rng() % 8; break;          // close overlap
        case 1: distance = rng() % 300; break;
        case 2: distance = size - 1 - rng() % 16; break; // source just ahead
        default: distance = rng() % distanceRange; break;
        }
        const unsigned length = 1 + rng() % 300;
        win.match(distance, length);
        unsigned from = (pos - distance - 1) % size;
        for (unsigned i = 0; i < length && want.size() < total; ++i) {
            const unsigned char c = model[from];
            model[pos] = c;
            want.push_back(c);
            pos = (pos + 1) % size;
            from = (from + 1) % size;
        }
    }
    ASSERT_EQ(io.out.size(), total);
    EXPECT_TRUE(io.out == want);
    std::vector<size_t> pieces(total / size, size);
    if (total % size != 0)
        pieces.push_back(total % size);
    EXPECT_EQ(io.pieces, pieces);
}

TEST(DecodersParts, WindowCopiesAsAByteByByteCopyWould)
{
    for (unsigned size : {2048u, 8192u, 65536u}) {
        SCOPED_TRACE(size);
        checkWindowAgainstModel<SlidingWindow>(size, uint64_t(size) * 5 + 123, size);
    }
}

// The straight window gives the ring's bytes in the ring's pieces, also
// when it moves its window back to the start of its buffer (several times
// here, a match straddling the move included) and for distances of more
// than the size, which the ring takes modulo its size.
TEST(DecodersParts, LinearWindowGivesTheRingsBytesAndPieces)
{
    for (unsigned size : {2048u, 4096u, 8192u, 32768u, 65536u}) {
        for (uint64_t total : {uint64_t(size) * 2, uint64_t(size) * 3 + 5, uint64_t(1) << 20, (uint64_t(1) << 20) + 99}) {
            SCOPED_TRACE(std::to_string(size) + " " + std::to_string(total));
            checkWindowAgainstModel<LinearWindow>(size, total, 2 * size);
        }
    }
}

} // namespace
