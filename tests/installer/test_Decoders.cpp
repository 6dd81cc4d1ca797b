// Every method against archives made by another implementation (jLHA) and
// checked by a third (lhasa): the decoded bytes must be the sources.
#include "installer/lha/DecoderIo.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/LhaHeaderReader.h"
#include "installer/lha/MemoryInputStream.h"
#include "tests/installer/DecoderTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct MethodCase
{
    const char *archive;
    const char *method;
    unsigned window;  // 0: stored
};

const MethodCase methodCases[] = {
    {"lh0.lzh", "-lh0-", 0},     {"lz4.lzh", "-lz4-", 0},     {"lh1.lzh", "-lh1-", 4096},
    {"lh2.lzh", "-lh2-", 8192},  {"lh3.lzh", "-lh3-", 8192},  {"lh4.lzh", "-lh4-", 4096},
    {"lh5.lzh", "-lh5-", 8192},  {"lh6.lzh", "-lh6-", 32768}, {"lh7.lzh", "-lh7-", 65536},
    {"lzs.lzh", "-lzs-", 2048},  {"lz5.lzh", "-lz5-", 4096},
};

// The source of an entry: wrap.dat is the first 2 x window bytes of big.dat.
std::vector<unsigned char> sourceOf(const std::string &name, uint64_t size)
{
    std::vector<unsigned char> s = readTestFile(decoderFixture(name == "wrap.dat" ? "big.dat" : name));
    if (name == "wrap.dat" && s.size() >= size)
        s.resize(size_t(size));
    return s;
}

TEST(Decoders, EveryMethodGivesBackItsSources)
{
    for (const MethodCase &m : methodCases) {
        SCOPED_TRACE(m.archive);
        const std::vector<unsigned char> archive = readTestFile(decoderFixture(m.archive));
        const std::vector<LhaTestEntry> entries = readLhaTestArchive(archive);
        ASSERT_GE(entries.size(), 3u);
        int ofThisMethod = 0;
        for (const LhaTestEntry &e : entries) {
            SCOPED_TRACE(e.name + " " + e.method);
            ofThisMethod += e.method == m.method;
            RecordingIo io(packedBytes(archive, e));
            decodeEntry(io, e.method.c_str(), e.packedSize, e.unpackedSize);
            EXPECT_EQ(io.out, sourceOf(e.name, e.unpackedSize));
            EXPECT_EQ(lhaCrc16(io.out.data(), io.out.size()), e.crc);
            EXPECT_TRUE(io.faults.empty());
            EXPECT_LE(io.requested, e.packedSize);
        }
        // jLHA stores an entry when packing does not pay: make sure the
        // method itself was really exercised.
        EXPECT_GE(ofThisMethod, m.window ? 3 : 2);
    }
}

TEST(Decoders, WindowMultiplesGoOutInWholeWindowsWithoutAnEmptyPiece)
{
    for (const MethodCase &m : methodCases) {
        if (m.window == 0)
            continue;
        SCOPED_TRACE(m.method);
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "wrap.dat", e));
        ASSERT_EQ(e.header.method, m.method);
        ASSERT_EQ(e.header.unpackedSize, 2u * m.window);
        RecordingIo io(e.packed);
        decodeEntry(io, m.method, e.header.packedSize, e.header.unpackedSize);
        EXPECT_EQ(io.pieces, (std::vector<size_t>{m.window, m.window}));
        EXPECT_EQ(io.out, sourceOf("wrap.dat", e.header.unpackedSize));
    }
}

TEST(Decoders, OtherSizesEndWithThePartlyFilledWindow)
{
    for (const MethodCase &m : methodCases) {
        if (m.window == 0)
            continue;
        SCOPED_TRACE(m.method);
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "text.txt", e)); // 6093 bytes
        RecordingIo io(e.packed);
        decodeEntry(io, m.method, e.header.packedSize, e.header.unpackedSize);
        std::vector<size_t> want(6093 / m.window, m.window);
        want.push_back(6093 % m.window);
        EXPECT_EQ(io.pieces, want);
    }
}

TEST(Decoders, StoredCopiesIn32KiBBlocks)
{
    std::vector<unsigned char> data(70000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 300);
    const struct
    {
        size_t packed, unpacked;
        std::vector<size_t> pieces;
    } cases[] = {
        {70000, 70000, {32768, 32768, 4464}},
        {65536, 65536, {32768, 32768}},   // an exact multiple: no empty block
        {1, 1, {1}},
        {70000, 40000, {32768, 7232}},    // never more than the unpacked size
        {40000, 70000, {32768, 7232}},    // nor more than was packed
    };
    for (const char *method : {"-lh0-", "-lz4-"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(method) + " " + std::to_string(c.packed) + "/" + std::to_string(c.unpacked));
            RecordingIo io(data);
            decodeEntry(io, method, c.packed, c.unpacked);
            EXPECT_EQ(io.pieces, c.pieces);
            size_t total = 0;
            for (size_t p : c.pieces)
                total += p;
            EXPECT_EQ(io.out, std::vector<unsigned char>(data.begin(), data.begin() + long(total)));
            EXPECT_LE(io.requested, c.packed);
        }
    }
}

// A -lz5- stream made by hand (jLHA never refers to the pre-filled
// window), checked with lhasa when it was made: runs of 13, both ramps,
// the zeros, the blanks and a match that wraps around the window's end.
TEST(Decoders, Lz5MatchesReachIntoThePrefilledWindow)
{
    FixtureEntry e;
    ASSERT_TRUE(findFixtureEntry("lz5-prefill.lzh", "prefill.dat", e));
    RecordingIo io(e.packed);
    decodeEntry(io, "-lz5-", e.header.packedSize, e.header.unpackedSize);
    const std::vector<unsigned char> want = readTestFile(decoderFixture("prefill.dat"));
    EXPECT_EQ(io.out, want);
    ASSERT_GE(io.out.size(), 45u);
    EXPECT_EQ(std::string(io.out.begin(), io.out.begin() + 14), "AAAAAAAAAAAAAx");
    EXPECT_EQ(io.out[14], 0x30);   // the rising ramp
    EXPECT_EQ(io.out[32], 0xff);   // the falling one
    EXPECT_EQ(io.out[37], 0x00);   // the zeros
}

// -lh2- from an encoder of our own that follows the adaptive model (the
// one a real archiver's stream confirms, below): the position tree grows
// through all 128 codes and is rebuilt, the character tree is rebuilt, and
// lengths take the 8-bit extension. Read in pieces of every size class.
TEST(Decoders, Lh2ReachesEveryAdaptiveRule)
{
    FixtureEntry e;
    ASSERT_TRUE(findFixtureEntry("lh2-adaptive.lzh", "adaptive.dat", e));
    ASSERT_EQ(e.header.unpackedSize, 130000u);
    for (size_t piece : {size_t(1), size_t(7), size_t(4096), ~size_t(0)}) {
        SCOPED_TRACE(piece);
        RecordingIo io(e.packed);
        io.maxRead = piece;
        decodeEntry(io, "-lh2-", e.header.packedSize, e.header.unpackedSize);
        ASSERT_EQ(io.out.size(), e.header.unpackedSize);
        EXPECT_EQ(lhaCrc16(io.out.data(), io.out.size()), e.header.crc);
    }
}

// A -lz5- entry whose first code is a match of 18 from LArc's window
// position p, then a literal, for every p: the window as LArc's format
// has it before the first byte, in LArc's own positions (writing starts at
// 4096 - 18), and what such a match copies from it. The 18 bytes from the
// write position on hold zeros, not blanks (lhasa and jLHA agree on every
// p): a first match there once gave blanks and a CRC error.
TEST(Decoders, Lz5FirstMatchFromEveryWindowPosition)
{
    std::vector<unsigned char> larc(4096, 0x20);
    for (unsigned v = 0; v < 256; ++v)
        std::fill(larc.begin() + 13 * v, larc.begin() + 13 * v + 13, static_cast<unsigned char>(v));
    for (unsigned v = 0; v < 256; ++v) {
        larc[3328 + v] = static_cast<unsigned char>(v);
        larc[3584 + v] = static_cast<unsigned char>(255 - v);
    }
    std::fill(larc.begin() + 3840, larc.begin() + 3968, 0);
    // 3968..4077 blanks; 4078..4095, where writing starts, zeros.
    std::fill(larc.begin() + 4078, larc.end(), 0);
    for (unsigned p = 0; p < 4096; ++p) {
        SCOPED_TRACE(p);
        // Flags: item 1 a match (0), item 2 a literal (1).
        const std::vector<unsigned char> stream = {0x02, static_cast<unsigned char>(p & 0xFF),
                                                   static_cast<unsigned char>(((p >> 4) & 0xF0) | 15), '!'};
        std::vector<unsigned char> window = larc;
        std::vector<unsigned char> want;
        unsigned r = 4096 - 18;
        for (unsigned k = 0; k < 18; ++k) {
            const unsigned char c = window[(p + k) % 4096];
            want.push_back(c);
            window[r] = c;
            r = (r + 1) % 4096;
        }
        want.push_back('!');
        RecordingIo io(stream);
        decodeEntry(io, "-lz5-", stream.size(), want.size());
        ASSERT_EQ(io.out, want);
    }
}

TEST(Decoders, MethodsNoDecoderHandlesWriteNothing)
{
    const std::vector<unsigned char> junk(100, 0x5a);
    const char *const methods[] = {"-lh8-", "-lhx-", "-lhd-", "-lz9-", "", "-l", nullptr};
    for (const char *method : methods) {
        SCOPED_TRACE(method ? method : "(null)");
        RecordingIo io(junk);
        decodeEntry(io, method, junk.size(), 1000);
        EXPECT_TRUE(io.out.empty());
        EXPECT_EQ(io.reads, 0u);
    }
}

TEST(Decoders, UnpackedSizeZeroDecodesNothing)
{
    const std::vector<unsigned char> junk(100, 0x5a);
    for (const MethodCase &m : methodCases) {
        SCOPED_TRACE(m.method);
        RecordingIo io(junk);
        decodeEntry(io, m.method, junk.size(), 0);
        EXPECT_TRUE(io.pieces.empty());
        EXPECT_EQ(io.reads, 0u);
    }
}

TEST(Decoders, TableChoosesByFourthAndThirdCharacter)
{
    const struct
    {
        const char *id;
        const char *chosen;  // nullptr: none
    } cases[] = {
        {"-lh0-", "-lh0-"}, {"-lz4-", "-lz4-"}, {"-lh4-", "-lh4-"}, {"-lz5-", "-lz5-"},
        {"-lh5-", "-lh5-"}, {"-lzs-", "-lzs-"}, {"-lh7-", "-lh7-"}, {"-lh8-", nullptr},
        {"-lhd-", nullptr},
    };
    for (const auto &c : cases) {
        const LhaMethod *m = LhaDecoderTable::find(c.id);
        if (c.chosen == nullptr) {
            EXPECT_EQ(m, nullptr) << c.id;
        } else {
            ASSERT_NE(m, nullptr) << c.id;
            EXPECT_STREQ(m->name, c.chosen);
        }
    }
}

// readPacked may hand out less than asked for; the result must not change.
TEST(Decoders, ShortReadsDecodeTheSame)
{
    for (const MethodCase &m : methodCases) {
        SCOPED_TRACE(m.method);
        FixtureEntry e;
        ASSERT_TRUE(findFixtureEntry(m.archive, "bin.dat", e));
        for (size_t piece : {size_t(1), size_t(7), size_t(4097)}) {
            RecordingIo io(e.packed);
            io.maxRead = piece;
            decodeEntry(io, e.header.method.c_str(), e.header.packedSize, e.header.unpackedSize);
            EXPECT_EQ(io.out, sourceOf("bin.dat", 4000)) << piece;
        }
    }
}

} // namespace

// One file as a real archiver wrote it twice, as -lh2- and as -lh3- (its
// headers: 2853 bytes, CRC d157). Both decode to the same bytes, with that
// CRC: in -lh2- a match past byte 381 shows whether the position tree
// starts and grows as the archiver's did.
TEST(Decoders, RealArchiversLh2AndLh3GiveTheSameFile)
{
    const std::string shared = std::string(TARNIX_SHARED_DIR) + "/fixtures/lha/";
    std::vector<std::vector<unsigned char>> outs;
    for (const char *name : {"lh2-real.lzh", "lh3-real.lzh"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> archive = readTestFile(shared + name);
        ASSERT_FALSE(archive.empty());
        MemoryInputStream in(archive.data(), archive.size());
        LhaEntry e;
        ASSERT_TRUE(LhaHeaderReader().read(in, e));
        EXPECT_EQ(e.unpackedSize, 2853u);
        EXPECT_EQ(e.dataCrc, 0xd157);
        ASSERT_LE(e.dataOffset + e.packedSize, archive.size());
        RecordingIo io(std::vector<unsigned char>(archive.begin() + long(e.dataOffset),
                                                  archive.begin() + long(e.dataOffset + e.packedSize)));
        decodeEntry(io, std::string(e.method, 5).c_str(), e.packedSize, e.unpackedSize);
        ASSERT_EQ(io.out.size(), 2853u);
        EXPECT_EQ(lhaCrc16(io.out.data(), io.out.size()), 0xd157);
        EXPECT_TRUE(io.faults.empty());
        outs.push_back(io.out);
    }
    EXPECT_EQ(outs[0], outs[1]);
}
