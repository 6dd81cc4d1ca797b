//
// Decoding speed of the installer's LHA decoders over a whole archive.
//
//   bench_lha_decode ARCHIVE [OUTDIR] [ROUNDS]
//
// Every entry is decoded through decodeEntry with a CRC-16 on the output,
// as the extraction worker does; with OUTDIR each entry is also written to
// a file there (named by its index), which makes the figure comparable to
// an extracting tool's wall time. Prints the best round's time and rate.
// Compare with e.g. `time lhasa xq ARCHIVE` and `time bsdtar xf ARCHIVE`
// run in an empty folder on the same disk.
#include "installer/lha/Crc16.h"
#include "installer/lha/DecoderIo.h"
#include "tests/installer/LhaTestArchive.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class BenchIo : public DecoderIo
{
public:
    BenchIo(const unsigned char *packed, size_t size, std::FILE *out) : m_p(packed), m_left(size), m_out(out) {}
    size_t readPacked(unsigned char *buf, size_t n) override
    {
        if (n > m_left)
            n = m_left;
        std::memcpy(buf, m_p, n);
        m_p += n;
        m_left -= n;
        return n;
    }
    size_t write(const unsigned char *buf, size_t n) override
    {
        if (m_out && std::fwrite(buf, 1, n, m_out) != n)
            return 0;
        crc = Crc16::update(crc, buf, n);
        written += n;
        return n;
    }
    bool aborted() const override { return false; }
    // As the extraction worker does: the decoders read the flag directly.
    const std::atomic<int> *abortFlag() const override { return &m_flag; }
    void tableFault(const char *message) override { std::fprintf(stderr, "%s\n", message); }

    uint16_t crc = 0;
    uint64_t written = 0;

private:
    const unsigned char *m_p;
    size_t m_left;
    std::FILE *m_out;
    std::atomic<int> m_flag{0};
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ARCHIVE [OUTDIR] [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string outDir = argc > 2 ? argv[2] : "";
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    double best = 1e30;
    uint64_t total = 0;
    int bad = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // Reading the archive counts, as it does for an extracting tool.
        const std::vector<unsigned char> bytes = readTestFile(argv[1]);
        const std::vector<LhaTestEntry> entries = readLhaTestArchive(bytes);
        total = 0;
        bad = 0;
        size_t index = 0;
        for (const LhaTestEntry &e : entries) {
            ++index;
            if (e.method == "-lhd-")
                continue;
            std::FILE *out = nullptr;
            if (!outDir.empty()) {
                out = std::fopen((outDir + "/" + std::to_string(index)).c_str(), "wb");
                if (!out) {
                    std::perror("open");
                    return 1;
                }
            }
            BenchIo io(bytes.data() + e.dataOffset, size_t(e.packedSize), out);
            decodeEntry(io, e.method.c_str(), e.packedSize, e.unpackedSize);
            if (out)
                std::fclose(out);
            total += io.written;
            if (io.crc != e.crc || io.written != e.unpackedSize)
                ++bad;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s < best)
            best = s;
    }
    std::printf("%s: %.1f MB out in %.3f s (best of %d), %.0f MB/s, %d bad entries\n", argv[1], total / 1e6, best,
                rounds, total / 1e6 / best, bad);
    return bad ? 1 : 0;
}
