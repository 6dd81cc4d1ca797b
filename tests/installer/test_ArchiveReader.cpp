// The archive reader: CRCs, headers of every level with their extended
// headers, the search for the first header, the whole-archive CRC-32.
#include "InstallerTestSupport.h"
#include "LhaTestWriter.h"

#include "installer/lha/Crc32.h"
#include "installer/lha/FileInputStream.h"
#include "installer/lha/FileTime.h"
#include "installer/lha/LhaArchive.h"
#include "installer/lha/TextCodec.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

using R = LhaHeaderReader::Result;

std::vector<LhaEntry> readAll(const std::string &bytes, R *last = nullptr)
{
    MemoryInputStream in(bytes.data(), bytes.size());
    std::vector<LhaEntry> out;
    LhaEntry e;
    LhaHeaderReader reader;
    while (reader.read(in, e)) {
        out.push_back(e);
        in.seek(e.dataOffset + e.packedSize);
    }
    if (last)
        *last = reader.result();
    return out;
}

} // namespace

TEST(ArchiveCrc, CheckValues)
{
    EXPECT_EQ(Crc16::update(0, "123456789", 9), 0xBB3D);
    EXPECT_EQ(Crc32::of("123456789", 9), 0xCBF43926u);
    // Carried on over two runs it is the same value.
    EXPECT_EQ(Crc16::update(Crc16::update(0, "1234", 4), "56789", 5), 0xBB3D);
}

// The eight-bytes-at-a-time CRC-16 equals the plain bitwise definition at
// every length and starting value.
TEST(ArchiveCrc, Crc16EqualsTheBitwiseDefinition)
{
    auto bitwise = [](uint16_t crc, const std::string &s) {
        for (unsigned char c : s) {
            crc ^= c;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
        return crc;
    };
    std::string data;
    uint32_t x = 12345;
    for (int i = 0; i < 300; ++i) {
        x = x * 1103515245u + 12345u;
        data += static_cast<char>(x >> 24);
    }
    for (size_t len = 0; len <= data.size(); len += (len < 40 ? 1 : 37)) {
        for (uint16_t start : {uint16_t(0), uint16_t(0xBEEF)}) {
            const std::string part = data.substr(0, len);
            EXPECT_EQ(Crc16::update(start, part.data(), part.size()), bitwise(start, part)) << len;
        }
    }
}

// Long runs too, where the CRCs go 64 bytes at a time: every length
// around the steps of that, at odd addresses, from odd starting values,
// for both CRCs against their bitwise definitions.
TEST(ArchiveCrc, LongRunsEqualTheBitwiseDefinitions)
{
    auto bitwise = [](uint32_t crc, uint32_t poly, const unsigned char *p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            crc ^= p[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? (crc >> 1) ^ poly : crc >> 1;
        }
        return crc;
    };
    std::vector<unsigned char> data(5100);
    uint32_t x = 987654321;
    for (unsigned char &c : data) {
        x = x * 1103515245u + 12345u;
        c = static_cast<unsigned char>(x >> 24);
    }
    std::vector<size_t> lengths;
    for (size_t len = 0; len <= 200; ++len)
        lengths.push_back(len);
    for (size_t len : {255, 256, 257, 1023, 2048, 4095, 4096, 4097, 5000})
        lengths.push_back(len);
    for (size_t len : lengths) {
        for (size_t offset : {0, 1, 7, 13}) {
            const unsigned char *p = data.data() + offset;
            for (uint16_t start : {uint16_t(0), uint16_t(0xBEEF), uint16_t(0xFFFF)})
                ASSERT_EQ(Crc16::update(start, p, len), bitwise(start, 0xA001, p, len)) << len << " at " << offset;
            for (uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u})
                ASSERT_EQ(Crc32::update(start, p, len), bitwise(start, 0xEDB88320u, p, len)) << len << " at " << offset;
        }
    }
}

// Every method x level fixture: the headers give the source tree's names,
// sizes, data CRCs and the fixed time they were made with.
TEST(ArchiveReader, FixtureHeadersMatchTheSourceTree)
{
    ScopedTz tz("UTC");
    const std::string src = fixtureDir() + "/src/";
    const std::vector<std::string> expected = {"empty.dat", "emptydir/", "readme.txt", "sub/",
                                               "sub/deep/", "sub/deep/n.txt", "sub/pattern.bin", "sub/r.bin"};
    int archives = 0;
    for (const char *m : {"lh0", "lh1", "lh2", "lh3", "lh4", "lh5", "lh6", "lh7", "lzs", "lz5", "cli"}) {
        for (int level = 0; level <= 3; ++level) {
            const std::string name = std::string(m) + "_l" + std::to_string(level) + ".lzh";
            const std::string a = readFile(fixtureDir() + "/archives/" + name);
            if (a.empty())
                continue; // the jlha command writes levels 0-2 only
            ++archives;
            SCOPED_TRACE(name);
            R last;
            const std::vector<LhaEntry> entries = readAll(a, &last);
            EXPECT_EQ(last, R::End);
            std::vector<std::string> paths;
            for (const LhaEntry &e : entries) {
                const std::string p = slashes(e.path);
                paths.push_back(p);
                EXPECT_EQ(e.level, level);
                if (e.isDirectory()) {
                    EXPECT_EQ(e.unpackedSize, 0u);
                    continue;
                }
                const std::string data = readFile(src + p);
                EXPECT_EQ(e.unpackedSize, data.size()) << p;
                EXPECT_TRUE(e.hasCrc);
                EXPECT_EQ(e.dataCrc, crc16(data)) << p;
                // Level 0/1 times are MS-DOS times: two-second steps.
                const int64_t unixTime = (e.fileTime - FileTime::kUnixEpoch) / 10000000;
                EXPECT_EQ(unixTime, level <= 1 ? 1561871108 : 1561871109) << p;
                const std::string method = e.method;
                if (data.size() <= 300) {
                    EXPECT_EQ(method, "-lh0-") << p; // jLHA stores what does not pack
                } else if (std::string(m) != "cli") {
                    EXPECT_EQ(method, "-" + std::string(m) + "-") << p;
                }
            }
            std::sort(paths.begin(), paths.end());
            EXPECT_EQ(paths, expected);
        }
    }
    EXPECT_EQ(archives, 43);
}

// cp932 names: "データ\表示.csv", where 表 is 95 5C. Decoding comes before
// any split, so the trail byte never splits the name.
TEST(ArchiveReader, Cp932NamesAtEveryLevel)
{
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const std::string a = readFile(fixtureDir() + "/archives/names_l" + std::to_string(level) + ".lzh");
        const std::vector<LhaEntry> entries = readAll(a);
        std::vector<std::string> paths;
        for (const LhaEntry &e : entries)
            paths.push_back(slashes(e.path));
        EXPECT_NE(std::find(paths.begin(), paths.end(), "データ/表示.csv"), paths.end());
    }
}

namespace {

struct HeaderCase
{
    const char *what;
    std::string bytes;
    R result;
    std::string path = {};     // when Ok
    int64_t fileTime = -1;     // when Ok and not -1
    int attribute = -1;
    uint64_t packed = ~0ull;
};

TestEntry entry(int level, std::string name = "a.txt", std::string data = "hello")
{
    TestEntry t;
    t.level = level;
    t.name = std::move(name);
    t.data = std::move(data);
    if (level <= 1)
        t.time = 0x4EDE28A4; // 2019-06-30 05:05:08 as an MS-DOS date and time
    return t;
}

std::vector<HeaderCase> headerCases()
{
    std::vector<HeaderCase> c;
    const int64_t t2019 = FileTime::fromUnix(1561871109);
    const int64_t t2019dos = FileTime::fromUnix(1561871108);
    for (int level = 0; level <= 3; ++level)
        c.push_back({"plain", buildEntry(entry(level)), R::Ok, "a.txt", level <= 1 ? t2019dos : t2019});

    {
        TestEntry t = entry(2, "file.csv");
        t.dir = "Data\xFF" "01_x\xFF";
        c.push_back({"directory header with 0xFF separators", buildEntry(t), R::Ok, "Data\\01_x\\file.csv"});
        t.dir = "Data";
        c.push_back({"directory header without a final separator", buildEntry(t), R::Ok, "Data\\file.csv"});
        t.level = 3;
        t.dir = "d1\xFF" "d2\xFF";
        c.push_back({"level 3 directory", buildEntry(t), R::Ok, "d1\\d2\\file.csv"});
    }
    {
        TestEntry t = entry(1);
        t.nameInBase = false;
        c.push_back({"level 1 name in ext 0x01", buildEntry(t), R::Ok, "a.txt", -1, -1, 5});
        t.nameInBase = true;
        t.ext.push_back({0x40, le(0x21, 2)});
        c.push_back({"level 1 ext headers leave the packed size to the data", buildEntry(t), R::Ok, "a.txt", -1,
                     0x21, 5});
    }
    {
        // Windows times: creation, last write, last access.
        const int64_t write = 132063447090000000LL; // 2019-07-01 00:05:09 UTC
        TestEntry t = entry(2);
        t.ext.push_back({0x41, le(1, 8) + le(write, 8) + le(2, 8)});
        c.push_back({"ext 0x41 gives the last-write time", buildEntry(t), R::Ok, "a.txt", write});
        t.ext[0].second += "x";
        c.push_back({"ext 0x41 of another length is ignored", buildEntry(t), R::Ok, "a.txt", t2019});
        TestEntry t3 = entry(3);
        t3.ext.push_back({0x41, le(1, 8) + le(write, 8) + le(2, 8)});
        c.push_back({"ext 0x41 at level 3 (29 bytes)", buildEntry(t3), R::Ok, "a.txt", write});
        TestEntry t1 = entry(1);
        t1.ext.push_back({0x41, le(1, 8) + le(write, 8) + le(2, 8)});
        c.push_back({"ext 0x41 at level 1", buildEntry(t1), R::Ok, "a.txt", write});
    }
    {
        TestEntry t = entry(2, "ignored");
        t.ext.push_back({0x44, std::string("\x7B\x30\x8C\x30.\0t\0", 8)});           // "ほれ.t"
        t.ext.push_back({0x45, std::string("d\0\xFF\xFF" "e\0\xFF\xFF", 8)});       // "d\e\"
        c.push_back({"UTF-16 name and directory", buildEntry(t), R::Ok, "d\\e\\ほれ.t"});
    }
    {
        TestEntry t = entry(2);
        t.ext.push_back({0x40, le(0x01, 2)});
        t.ext.push_back({0x46, le(932, 4)});
        c.push_back({"attribute; code page header skipped", buildEntry(t), R::Ok, "a.txt", -1, 0x01});
    }
    {
        std::string b = buildEntry(entry(0));
        c.push_back({"level 0 bad sum", [&] {
                         TestEntry t = entry(0);
                         t.badSum = true;
                         return buildEntry(t);
                     }(),
                     R::Invalid});
        // H + 2 shorter than N + 24: the name runs into the CRC.
        std::string shortH = b;
        shortH[21] = static_cast<char>(shortH[21] + 1);
        unsigned sum = 0;
        for (size_t i = 2; i < static_cast<unsigned char>(shortH[0]) + 2u; ++i)
            sum += static_cast<unsigned char>(shortH[i]);
        shortH[1] = static_cast<char>(sum);
        c.push_back({"level 0 name longer than the header", shortH, R::Invalid});
        c.push_back({"truncated base header", b.substr(0, 15), R::Damaged});
        c.push_back({"truncated level 0 name", b.substr(0, 25), R::Damaged});
        std::string lvl4 = buildEntry(entry(2));
        lvl4[20] = 4;
        c.push_back({"level above 3", lvl4, R::Damaged});
        c.push_back({"empty stream", std::string(), R::End});
        c.push_back({"end mark", std::string(1, '\0') + b, R::End});
    }
    {
        // A level-0 Unix extension: the time stays unconverted.
        TestEntry t = entry(0);
        std::string b = buildEntry(t);
        const size_t hdr = static_cast<unsigned char>(b[0]) + 2u;
        std::string ext = std::string("U") + std::string(11, '\x01');
        b.insert(hdr, ext);
        b[0] = static_cast<char>(hdr - 2 + ext.size());
        unsigned sum = 0;
        for (size_t i = 2; i < hdr + ext.size(); ++i)
            sum += static_cast<unsigned char>(b[i]);
        b[1] = static_cast<char>(sum);
        c.push_back({"level 0 Unix extension", b, R::Ok, "a.txt", 0});
    }
    {
        TestEntry t = entry(2);
        std::string b = buildEntry(t);
        b[30] ^= 0x01; // a byte of the name: the header CRC no longer matches
        c.push_back({"bad header CRC", b, R::Damaged});
        TestEntry noCrc = entry(2);
        noCrc.headerCrc = false;
        std::string b2 = buildEntry(noCrc);
        c.push_back({"no header CRC ext", b2, R::Ok, "a.txt"});
    }
    {
        // One padding byte behind the chain, covered by the header CRC or
        // (some writers) not; then only a stated size ending in 0x01 passes.
        TestEntry t = entry(2, std::string(257 - 26 - 5 - 3 - 1, 'p'));
        t.padding = true;
        t.crcCoversPadding = false;
        const std::string b = buildEntry(t);
        EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x01);
        c.push_back({"padding outside the CRC, size low byte 1", b, R::Ok, t.name});
        TestEntry u = entry(2, "q");
        u.padding = true;
        c.push_back({"padding inside the CRC", buildEntry(u), R::Ok, "q"});
        u.crcCoversPadding = false;
        c.push_back({"padding outside the CRC, other size", buildEntry(u), R::Damaged});
    }
    {
        // The chain runs past a stated size a few bytes short (an OS-9
        // archiver writes them 2 short): the chain's own sizes hold, and
        // the data follow where it ends.
        for (const int level : {2, 3}) {
            for (const int64_t delta : {-2, -3}) {
                TestEntry t = entry(level, "os9.txt", "data after the chain");
                t.statedSizeDelta = delta;
                c.push_back({"chain past a short stated size", buildEntry(t), R::Ok, "os9.txt"});
            }
        }
        // ... but never past the end of the file.
        TestEntry cut = entry(2, "cut.txt", "");
        cut.statedSizeDelta = -2;
        const std::string cutBytes = buildEntry(cut);
        c.push_back({"chain past a short stated size and the file", cutBytes.substr(0, cutBytes.size() - 1),
                     R::Damaged});
        TestEntry big = entry(2);
        big.statedSizeDelta = 5000;
        c.push_back({"stated size beyond the stream", buildEntry(big), R::Damaged});
        TestEntry l3 = entry(3);
        l3.statedSizeDelta = 0x7FFFFFF0;
        c.push_back({"level 3 size near 2^31", buildEntry(l3), R::Damaged});
    }
    {
        TestEntry t = entry(3);
        std::string b = buildEntry(t);
        putLe(b, 28, 3, 4); // first ext size 3: no room for its type
        c.push_back({"level 3 ext size 3", b, R::Damaged});
        TestEntry longExt = entry(2);
        longExt.ext.push_back({0x7F, std::string(4097, 'x')});
        c.push_back({"ext header above 4096 bytes", buildEntry(longExt), R::Damaged});
    }
    {
        TestEntry t = entry(1, "a.txt", "");
        t.ext.push_back({0x7F, std::string(40, 'x')});
        std::string b = buildEntry(t);
        putLe(b, 7, 10, 4); // packed size smaller than the ext headers it holds
        unsigned sum = 0;
        for (size_t i = 2; i < static_cast<unsigned char>(b[0]) + 2u; ++i)
            sum += static_cast<unsigned char>(b[i]);
        b[1] = static_cast<char>(sum);
        c.push_back({"level 1 ext headers larger than the packed size", b, R::Damaged});
    }
    for (int level = 0; level <= 1; ++level) {
        // The name field of Amiga-family archivers: name, NUL, comment.
        TestEntry t = entry(level, std::string("a.txt\0made on an Amiga", 22));
        c.push_back({"level 0/1 name followed by a NUL and a comment", buildEntry(t), R::Ok, "a.txt"});
    }
    {
        TestEntry t = entry(2, std::string(120, 'n'));
        t.dir = std::string(140, 'd') + "\xFF";
        HeaderCase hc{"path above 260 characters", buildEntry(t), R::Ok};
        hc.path = std::string(140, 'd') + "\\" + std::string(120, 'n');
        c.push_back(hc);
    }
    return c;
}

} // namespace

TEST(ArchiveReader, HeaderCases)
{
    ScopedTz tz("UTC");
    for (const HeaderCase &hc : headerCases()) {
        SCOPED_TRACE(hc.what);
        MemoryInputStream in(hc.bytes.data(), hc.bytes.size());
        LhaEntry e;
        LhaHeaderReader reader;
        EXPECT_EQ(reader.read(in, e), hc.result == R::Ok);
        const R r = reader.result();
        EXPECT_EQ(r, hc.result);
        // Every refusal says why; a header read says nothing.
        EXPECT_EQ(reader.errorString().empty(), r == R::Ok) << reader.errorString();
        if (r != R::Ok)
            continue;
        EXPECT_EQ(e.path, hc.path);
        EXPECT_EQ(e.pathTooLong, TextCodec::utf16Length(hc.path) > 260);
        if (hc.fileTime != -1) {
            EXPECT_EQ(e.fileTime, hc.fileTime);
        }
        if (hc.attribute != -1) {
            EXPECT_EQ(e.attribute, hc.attribute);
        }
        if (hc.packed != ~0ull) {
            EXPECT_EQ(e.packedSize, hc.packed);
        }
        // The data follow the header: the stream sits at them.
        EXPECT_EQ(in.tell(), e.dataOffset);
        ASSERT_LE(e.dataOffset + e.packedSize, hc.bytes.size());
        EXPECT_EQ(crc16(hc.bytes.substr(e.dataOffset, e.packedSize)), e.dataCrc);
    }
}

TEST(ArchiveSearch, FindsTheFirstHeaderBehindLookalikes)
{
    const std::string archive = readFile(fixtureDir() + "/archives/lh0_l2.lzh");
    struct Case
    {
        const char *what;
        std::string prefix;
    } cases[] = {
        {"at offset 0", ""},
        {"behind method names that are no header", std::string("xx-lh5-yyyyyyyyyyyyyyyyyyyyyyyyy\x02-lz4-\0\0\0", 40)
                                                      + std::string(3000, 'z') + "\x16\x00-lh0-"},
        {"straddling the first block boundary", std::string(32766, 'q')},
        {"just before the boundary", std::string(32765, 'q')},
        {"just after the boundary", std::string(32769, 'q')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.prefix + archive;
        MemoryInputStream in(bytes.data(), bytes.size());
        uint64_t start = 0;
        ASSERT_TRUE(LhaArchive::findStart(in, start));
        EXPECT_EQ(start, c.prefix.size());
        EXPECT_EQ(in.tell(), start);
    }
    const std::string none(70000, '-');
    MemoryInputStream in(none.data(), none.size());
    uint64_t start = 0;
    EXPECT_FALSE(LhaArchive::findStart(in, start));
}

namespace {

// Counts the bytes read through it.
class CountingStream : public InputStream
{
public:
    explicit CountingStream(const std::string &bytes) : m_in(bytes.data(), bytes.size()) {}
    size_t read(void *buf, size_t n) override
    {
        const size_t got = m_in.read(buf, n);
        bytesRead += got;
        return got;
    }
    bool seek(uint64_t pos) override { return m_in.seek(pos); }
    uint64_t tell() const override { return m_in.tell(); }
    uint64_t size() const override { return m_in.size(); }
    uint64_t bytesRead = 0;

private:
    MemoryInputStream m_in;
};

// `count` level-2 and level-3 lookalikes 64 bytes apart, each with a
// header CRC and a stated size that runs to the end of the file (its CRC
// then fails), then a real archive.
std::string fileOfCandidates(size_t count, const std::string &archive)
{
    std::string s;
    const uint64_t total = count * 64 + archive.size();
    for (size_t i = 0; i < count; ++i) {
        TestEntry t = entry(2 + int(i % 2), "a", "");
        std::string h = buildEntry(t);
        uint64_t stated = total - s.size();
        if (t.level == 2)
            stated = std::min<uint64_t>(stated, 0xFFFF);
        if ((stated & 0xFF) == 1)
            --stated; // would be taken despite its CRC
        if (t.level == 2)
            putLe(h, 0, stated, 2);
        else
            putLe(h, 24, stated, 4);
        h.resize(64, 'z');
        s += h;
    }
    return s + archive;
}

} // namespace

// Every candidate is tried, but none reads more than a bounded header:
// twice the candidates, twice the bytes (reading each candidate's stated
// size made it quadratic: seconds for a few megabytes).
TEST(ArchiveSearch, FileOfCandidatesIsScannedInLinearTime)
{
    const std::string archive = readFile(fixtureDir() + "/archives/lh0_l2.lzh");
    uint64_t read[2] = {};
    for (size_t k = 0; k < 2; ++k) {
        const std::string bytes = fileOfCandidates(2000 << k, archive);
        CountingStream in(bytes);
        uint64_t start = 0;
        ASSERT_TRUE(LhaArchive::findStart(in, start));
        EXPECT_EQ(start, bytes.size() - archive.size());
        read[k] = in.bytesRead;
        EXPECT_LE(read[k], 4 * bytes.size());
    }
    EXPECT_LT(read[1], read[0] * 5 / 2);
}

// Headers longer than the bound, at each level, are damaged; one just
// within it reads.
TEST(ArchiveReader, HeaderLengthIsBounded)
{
    const uint64_t max = LhaHeaderReader::kMaxHeader;
    const struct
    {
        const char *what;
        int level;
        size_t extLength; // data bytes of each extra extended header (0x3F, a comment)
        size_t extCount;
        R result;
    } cases[] = {
        {"level 2 within the bound", 2, 4000, 2, R::Ok},
        {"level 2 past the bound", 2, 4000, 3, R::Damaged},
        {"level 3 past the bound", 3, 4000, 3, R::Damaged},
        {"level 1 chain past the bound", 1, 4000, 3, R::Damaged},
        {"level 1 chain within the bound", 1, 4000, 2, R::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestEntry t = entry(c.level);
        for (size_t i = 0; i < c.extCount; ++i)
            t.ext.push_back({0x3F, std::string(c.extLength, 'c')});
        const std::string bytes = buildEntry(t) + std::string(1, '\0');
        MemoryInputStream in(bytes.data(), bytes.size());
        LhaEntry e;
        LhaHeaderReader reader;
        reader.read(in, e);
        EXPECT_EQ(reader.result(), c.result);
        if (c.result == R::Ok) {
            EXPECT_LE(e.dataOffset, max);
        }
    }
}

TEST(ArchiveSearch, Crc32OfTheWholeArchive)
{
    const std::string archive = readFile(fixtureDir() + "/archives/lh5_l1.lzh");
    const std::string bytes = std::string(100, 'p') + archive;
    const uint32_t expected = Crc32::of(archive.data(), archive.size());
    MemoryInputStream in(bytes.data(), bytes.size());
    uint32_t computed = 0;
    uint64_t lastDone = 0;
    EXPECT_TRUE(LhaArchive::checkCrc32(in, 100, expected, computed, [&](uint64_t d, uint64_t) { lastDone = d; }));
    EXPECT_EQ(computed, expected);
    EXPECT_EQ(lastDone, archive.size());
    // A true CRC of any value, 0 included, is told apart from a mismatch.
    EXPECT_FALSE(LhaArchive::checkCrc32(in, 100, expected ^ 1, computed));
    EXPECT_EQ(computed, expected);
}

TEST(ArchiveReader, FileStreamReadsLikeMemory)
{
    const std::string path = fixtureDir() + "/archives/lh0_l3.lzh";
    const std::string bytes = readFile(path);
    FileInputStream f;
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(f.size(), bytes.size());
    std::vector<LhaEntry> fromFile;
    LhaEntry e;
    LhaHeaderReader reader;
    while (reader.read(f, e)) {
        fromFile.push_back(e);
        f.seek(e.dataOffset + e.packedSize);
    }
    const std::vector<LhaEntry> fromMemory = readAll(bytes);
    ASSERT_EQ(fromFile.size(), fromMemory.size());
    for (size_t i = 0; i < fromFile.size(); ++i)
        EXPECT_EQ(fromFile[i].path, fromMemory[i].path);
    EXPECT_TRUE(f.errorString().empty());
}

// Each failure says which file and why; errno stays for the caller.
TEST(ArchiveReader, FileStreamSaysWhyItFails)
{
    FileInputStream folder;
    EXPECT_FALSE(folder.open(fixtureDir()));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(folder.errorString(), fixtureDir() + ": " + std::strerror(EISDIR));
    FileInputStream missing;
    EXPECT_FALSE(missing.open(fixtureDir() + "/no-such.lzh"));
    EXPECT_EQ(missing.errorString(), fixtureDir() + "/no-such.lzh: " + std::strerror(ENOENT));

    // A file cut short after it was opened: the read comes back short and
    // says so.
    QTemporaryDir tmp;
    const std::string path = tmp.path().toStdString() + "/cut.lzh";
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(200000, 'x');
    }
    FileInputStream f;
    ASSERT_TRUE(f.open(path));
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    std::vector<unsigned char> buf(200000);
    EXPECT_EQ(f.read(buf.data(), buf.size()), 1000u);
    EXPECT_EQ(f.errorString(), path + ": the file ended early at offset 1000");
}
