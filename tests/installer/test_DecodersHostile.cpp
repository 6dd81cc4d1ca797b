// Damaged, truncated and lying entries, bad tables and the abort flag: the
// decoders must stop cleanly, never read past the packed size and never
// write more than the unpacked size.
#include "installer/lha/DecoderIo.h"
#include "tests/installer/DecoderTestSupport.h"

#include <gtest/gtest.h>

namespace {

const struct
{
    const char *archive;
    const char *method;
} compressed[] = {
    {"lh1.lzh", "-lh1-"}, {"lh2.lzh", "-lh2-"}, {"lh3.lzh", "-lh3-"}, {"lh4.lzh", "-lh4-"},
    {"lh5.lzh", "-lh5-"}, {"lh6.lzh", "-lh6-"}, {"lh7.lzh", "-lh7-"}, {"lzs.lzh", "-lzs-"},
    {"lz5.lzh", "-lz5-"},
};

std::vector<unsigned char> bigPrefix(uint64_t n)
{
    std::vector<unsigned char> s = readTestFile(decoderFixture("big.dat"));
    s.resize(size_t(n));
    return s;
}

bool isPrefixOf(const std::vector<unsigned char> &part, const std::vector<unsigned char> &whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Cut short, every method stops at the end of its input: what it wrote is
// exactly what the bytes it had describe, it never asked for more, and the
// bytes that follow the entry (here: junk) stay unread.
TEST(DecodersHostile, TruncatedInputStopsAtItsEnd)
{
    for (const auto &m : compressed) {
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "wrap.dat", e));
        const std::vector<unsigned char> source = bigPrefix(e.header.unpackedSize);
        for (double part : {0.0, 0.02, 0.5, 0.97}) {
            SCOPED_TRACE(std::string(m.method) + " " + std::to_string(part));
            const size_t cut = size_t(double(e.header.packedSize) * part);
            std::vector<unsigned char> input(e.packed.begin(), e.packed.begin() + long(cut));
            input.resize(input.size() + 64, 0xff);
            RecordingIo io(input);
            decodeEntry(io, m.method, cut, e.header.unpackedSize);
            EXPECT_LE(io.requested, cut);
            EXPECT_LE(io.consumed(), cut);
            EXPECT_LT(io.out.size(), e.header.unpackedSize);
            EXPECT_TRUE(isPrefixOf(io.out, source));
        }
    }
}

// A few packed bytes that claim an enormous size end with the input, not
// after gigabytes of made-up output.
TEST(DecodersHostile, ClaimedSizeBeyondTheInputIsNotProduced)
{
    for (const auto &m : compressed) {
        SCOPED_TRACE(m.method);
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "text.txt", e));
        const size_t cut = 30;
        RecordingIo io(std::vector<unsigned char>(e.packed.begin(), e.packed.begin() + cut));
        decodeEntry(io, m.method, cut, uint64_t(4) << 30);
        EXPECT_LE(io.requested, cut);
        EXPECT_LT(io.out.size(), 64u * 1024);
    }
}

// A size smaller than the data: exactly that many bytes come out, even when
// the last match would run on.
TEST(DecodersHostile, ClaimedSizeBelowTheDataCutsTheOutput)
{
    for (const auto &m : compressed) {
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "wrap.dat", e));
        const std::vector<unsigned char> source = bigPrefix(e.header.unpackedSize);
        for (uint64_t size : {uint64_t(1), uint64_t(777), e.header.unpackedSize - 1}) {
            SCOPED_TRACE(std::string(m.method) + " " + std::to_string(size));
            RecordingIo io(e.packed);
            decodeEntry(io, m.method, e.header.packedSize, size);
            EXPECT_EQ(io.out, std::vector<unsigned char>(source.begin(), source.begin() + long(size)));
        }
    }
}

// Damaged packed bytes may decode to anything (the CRC check catches it),
// but never past either size, whatever byte is hit.
TEST(DecodersHostile, DamagedInputStaysWithinBounds)
{
    for (const auto &m : compressed) {
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "wrap.dat", e));
        for (size_t at : {size_t(0), size_t(1), size_t(2), size_t(5), size_t(40), e.packed.size() / 2,
                          e.packed.size() - 1}) {
            for (unsigned char x : {0x01, 0x80, 0xff}) {
                SCOPED_TRACE(std::string(m.method) + " at " + std::to_string(at) + " ^" + std::to_string(x));
                std::vector<unsigned char> bad = e.packed;
                bad[at] ^= x;
                RecordingIo io(bad);
                decodeEntry(io, m.method, e.header.packedSize, e.header.unpackedSize);
                EXPECT_LE(io.requested, e.header.packedSize);
                EXPECT_LE(io.out.size(), e.header.unpackedSize);
                EXPECT_LE(io.faults.size(), 1u);
                EXPECT_EQ(io.checksAfterAbort, 0u);
            }
        }
    }
}

// The flag is read before every code: once it is up the decoder returns
// without reading it again and without another write.
TEST(DecodersHostile, AbortStopsAtTheNextCode)
{
    for (const auto &m : compressed) {
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "wrap.dat", e));
        RecordingIo whole(e.packed);
        decodeEntry(whole, m.method, e.header.packedSize, e.header.unpackedSize);
        ASSERT_GT(whole.checks, 100u);
        for (size_t at : {size_t(1), size_t(2), size_t(100), whole.checks / 2, whole.checks}) {
            SCOPED_TRACE(std::string(m.method) + " at check " + std::to_string(at));
            RecordingIo io(e.packed);
            io.abortAtCheck = at;
            decodeEntry(io, m.method, e.header.packedSize, e.header.unpackedSize);
            EXPECT_EQ(io.checks, at);
            EXPECT_EQ(io.checksAfterAbort, 0u);
            EXPECT_EQ(io.writesAfterAbort, 0u);
            EXPECT_LT(io.out.size(), e.header.unpackedSize);
        }
    }
}

// A cancel or a failed write during the output stops the decoder too.
TEST(DecodersHostile, RefusedWriteStopsTheDecoder)
{
    for (const auto &m : compressed) {
        SCOPED_TRACE(m.method);
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "wrap.dat", e));
        for (bool failing : {false, true}) {
            RecordingIo io(e.packed);
            (failing ? io.failWriteAt : io.abortAfterWrites) = 1;
            decodeEntry(io, m.method, e.header.packedSize, e.header.unpackedSize);
            EXPECT_EQ(io.pieces.size(), 1u);
            EXPECT_EQ(io.writesAfterAbort, 0u);
            EXPECT_EQ(io.checksAfterAbort, 0u);
        }
    }
}

TEST(DecodersHostile, StoredChecksTheFlagBeforeEveryBlock)
{
    const std::vector<unsigned char> data(100000, 0x41);
    for (const char *method : {"-lh0-", "-lz4-"}) {
        RecordingIo io(data);
        io.abortAfterWrites = 2;
        decodeEntry(io, method, data.size(), data.size());
        EXPECT_EQ(io.pieces, (std::vector<size_t>{32768, 32768})) << method;
        EXPECT_EQ(io.checksAfterAbort, 0u);
        EXPECT_EQ(io.requested, 65536u);
    }
}

// Block headers of -lh5- (and of its siblings) that the table builder must
// refuse, each with the message the installer shows.
struct TableCase
{
    const char *what;
    const char *method;
    std::vector<unsigned char> stream;
    const char *message;
};

// A complete pre-code of four symbols: 0 (a zero length) is "0", 1 (a run
// of 3 + 4 bits zeros) is "10", 3 (length 1) is "110", 4 (length 2) "111".
BitWriter &preCode(BitWriter &w)
{
    return w.put(5, 5).bits("001").bits("010").bits("000").put(0, 2).bits("011").bits("011");
}

void zeros(BitWriter &w, unsigned n)
{
    for (; n >= 18; n -= 18)
        w.bits("10").put(15, 4);
    if (n >= 3) {
        w.bits("10").put(n - 3, 4);
        n = 0;
    }
    for (; n > 0; --n)
        w.bits("0");
}

// A complete main code: 'A' length 1 ("0"), 'B' length 2 ("10"), the
// match of 3 (symbol 256) length 2 ("11"). lengthA replaces A's length.
BitWriter &mainCode(BitWriter &w, const char *lengthA = "110")
{
    w.put(257, 9);
    zeros(w, 65);
    w.bits(lengthA).bits("111");
    zeros(w, 256 - 67);
    return w.bits("111");
}

// Blocks of five codes "A B <match of 3, distance 1>": "ABBBB" each.
BitWriter &lh5Block(BitWriter &w)
{
    preCode(w.put(3, 16));
    mainCode(w);
    return w.put(0, 4).put(0, 4).bits("0").bits("10").bits("11");
}

// The -lh3- counterpart: flagged 4-bit lengths, the fixed position code
// (its first code "00", then 6 plain bits).
BitWriter &lh3Block(BitWriter &w, unsigned lengthA = 1)
{
    w.put(3, 16);
    for (unsigned i = 0; i < 286; ++i) {
        if (i == 'A')
            w.bits("1").put(lengthA - 1, 4);
        else if (i == 'B' || i == 256)
            w.bits("1").put(1, 4);
        else
            w.bits("0");
    }
    return w.bits("0").bits("0").bits("10").bits("11").bits("00").put(0, 6);
}

std::vector<TableCase> tableCases()
{
    std::vector<TableCase> cases;
    auto add = [&](const char *what, const char *method, const BitWriter &w, const char *message) {
        cases.push_back({what, method, w.bytes(), message});
    };
    const char *a = "Bad table (case a)";
    const char *b = "Bad table (case b)";
    const char *c = "Bad table (case c)";
    BitWriter w;
    w.put(100, 16).put(1, 5).bits("111").bits("1111111111").bits("0");
    add("pre-code length 7 + 10 = 17", "-lh5-", w, a);
    w = BitWriter();
    w.put(100, 16).put(3, 5).bits("001").bits("001").bits("001").put(0, 2);
    add("three codes of length 1", "-lh5-", w, b);
    w = BitWriter();
    w.put(100, 16).put(1, 5).bits("001");
    add("half the code space unused", "-lh6-", w, b);
    w = BitWriter();
    w.put(100, 16).put(4, 5).bits("001").bits("001").bits("001").put(0, 2).bits("001");
    add("twice the code space", "-lh5-", w, c);
    w = BitWriter();
    w.put(100, 16).put(20, 5);
    add("pre-code count above 19", "-lh5-", w, b);
    w = BitWriter();
    w.put(100, 16).put(0, 5).put(19, 5);
    add("single pre-code symbol out of range", "-lh7-", w, b);
    w = BitWriter();
    preCode(w.put(100, 16)).put(511, 9);
    add("main code count above 510", "-lh5-", w, b);
    w = BitWriter();
    preCode(w.put(100, 16)).put(0, 9).put(510, 9);
    add("single main code out of range", "-lh5-", w, b);
    w = BitWriter();
    preCode(w.put(100, 16)).put(510, 9);
    for (int i = 0; i < 29; ++i)
        w.bits("10").put(15, 4);
    add("zero run past the main code", "-lh5-", w, b);
    w = BitWriter();
    mainCode(preCode(w.put(100, 16)), "111");
    add("main code incomplete", "-lh4-", w, b);
    w = BitWriter();
    mainCode(preCode(w.put(100, 16))).put(15, 4);
    add("position count above 14", "-lh5-", w, b);
    w = BitWriter();
    mainCode(preCode(w.put(100, 16))).put(0, 5).put(17, 5);
    add("single position out of range", "-lh7-", w, b);
    w = BitWriter();
    mainCode(preCode(w.put(100, 16))).put(3, 5).bits("001").bits("001").bits("001");
    add("position code over-subscribed", "-lh6-", w, b);
    w = BitWriter();
    w.put(100, 16);
    for (int i = 0; i < 286; ++i)
        w.bits("0");
    add("-lh3- code without lengths", "-lh3-", w, b);
    w = BitWriter();
    w.put(100, 16);
    for (int i = 0; i < 286; ++i)
        w.bits(i < 8 ? "10001" : "0");
    add("-lh3- eight codes of length 2", "-lh3-", w, c);
    w = BitWriter();
    w.put(100, 16).bits("10000").bits("10000").bits("10000").put(300, 9);
    add("-lh3- single symbol out of range", "-lh3-", w, b);
    w = BitWriter();
    lh3Block(w, 2);
    add("-lh3- code incomplete", "-lh3-", w, b);
    return cases;
}

TEST(DecodersHostile, BadTablesAreReportedAndStopTheDecoder)
{
    for (const TableCase &t : tableCases()) {
        SCOPED_TRACE(t.what);
        std::vector<unsigned char> input = t.stream;
        input.resize(input.size() + 4096, 0x55); // more data the decoder must not touch
        RecordingIo io(input);
        decodeEntry(io, t.method, input.size(), 100000);
        EXPECT_EQ(io.faults, std::vector<std::string>{t.message});
        EXPECT_TRUE(io.pieces.empty());
        EXPECT_EQ(io.checksAfterAbort, 0u);
        EXPECT_EQ(io.writesAfterAbort, 0u);
    }
}

// The same headers with nothing wrong decode: the cases above fail for the
// reason they name, not for a slip in how they were written.
TEST(DecodersHostile, TheHeadersTheBadOnesComeFromDecode)
{
    const struct
    {
        const char *method;
        bool lh3;
    } cases[] = {{"-lh4-", false}, {"-lh5-", false}, {"-lh3-", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        BitWriter w;
        c.lh3 ? lh3Block(lh3Block(w)) : lh5Block(lh5Block(w));
        RecordingIo io(w.bytes());
        decodeEntry(io, c.method, w.bytes().size(), 10);
        EXPECT_TRUE(io.faults.empty());
        EXPECT_EQ(std::string(io.out.begin(), io.out.end()), "ABBBBABBBB");
    }
    BitWriter w; // single-symbol forms everywhere: 'Q' three times
    w.put(3, 16).put(0, 5).put(0, 5).put(0, 9).put('Q', 9).put(0, 4).put(0, 4);
    RecordingIo io(w.bytes());
    decodeEntry(io, "-lh5-", w.bytes().size(), 3);
    EXPECT_TRUE(io.faults.empty());
    EXPECT_EQ(std::string(io.out.begin(), io.out.end()), "QQQ");
}

} // namespace

// Blocks whose every table holds one symbol, a literal ('A', then 'B',
// 'C'): each code takes 0 bits, so the bit buffer stays full while the
// decoder walks across the edges of the input pieces. Whatever the piece
// sizes, the output is 65536 'A', 65536 'B', then 'C' (a full buffer at a
// piece's edge once made the next fill shift by 64 and step far outside
// the input).
TEST(DecodersHostile, OneSymbolBlocksAcrossInputPieces)
{
    const struct
    {
        const char *method;
        unsigned positionFieldBits; // 0: the -lh3- block
    } methods[] = {{"-lh4-", 4}, {"-lh5-", 4}, {"-lh6-", 5}, {"-lh7-", 5}, {"-lh3-", 0}};
    const uint64_t unpacked = 2 * 65536 + 1000;
    std::vector<unsigned char> want(unpacked, 'C');
    std::fill(want.begin(), want.begin() + 65536, 'A');
    std::fill(want.begin() + 65536, want.begin() + 2 * 65536, 'B');
    for (const auto &m : methods) {
        BitWriter w;
        for (unsigned literal : {'A', 'B', 'C'}) {
            w.put(0, 16); // 65536 codes
            if (m.positionFieldBits != 0) {
                w.put(0, 5).put(0, 5);                      // pre-code: symbol 0 only
                w.put(0, 9).put(literal, 9);                // main code: the literal only
                w.put(0, m.positionFieldBits).put(0, m.positionFieldBits);
            } else {
                w.bits("10000").bits("10000").bits("10000").put(literal, 9);
                w.bits("0"); // the fixed position code
            }
        }
        std::vector<unsigned char> input = w.bytes();
        input.resize(input.size() + 300, 0x5A); // never reached: the codes take no bits
        for (size_t first = 1; first <= 24; ++first) {
            for (size_t rest : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(64)}) {
                SCOPED_TRACE(std::string(m.method) + " pieces " + std::to_string(first) + ", "
                             + std::to_string(rest));
                RecordingIo io(input);
                io.readPieces = {first, rest};
                decodeEntry(io, m.method, input.size(), unpacked);
                ASSERT_TRUE(io.out == want) << io.out.size() << " bytes out";
                EXPECT_LE(io.requested, input.size());
            }
        }
    }
}
