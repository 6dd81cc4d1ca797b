#include "installer/lha/LhaArchive.h"

#include "installer/lha/Crc32.h"
#include "installer/lha/LhaHeaderReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool LhaArchive::findStart(InputStream &in, uint64_t &start)
{
    constexpr size_t kBlock = 32768;
    constexpr size_t kCarry = 4; // a candidate's "-l?" may straddle two blocks
    std::vector<unsigned char> buf(kBlock + kCarry);
    uint64_t bufPos = in.tell(); // stream offset of buf[0]
    size_t keep = 0;
    LhaHeaderReader reader;
    for (;;) {
        if (!in.seek(bufPos + keep))
            return false;
        const size_t n = in.read(buf.data() + keep, kBlock);
        const size_t len = keep + n;
        for (size_t i = 0; i + 4 < len; ++i) {
            if (buf[i + 2] != '-' || buf[i + 3] != 'l' || (buf[i + 4] != 'h' && buf[i + 4] != 'z'))
                continue;
            const uint64_t p = bufPos + i;
            LhaEntry e;
            if (in.seek(p) && reader.read(in, e)) {
                start = p;
                in.seek(p);
                return true;
            }
        }
        if (n == 0)
            return false;
        keep = len < kCarry ? len : kCarry;
        std::memmove(buf.data(), buf.data() + len - keep, keep);
        bufPos += len - keep;
    }
}

bool LhaArchive::checkCrc32(InputStream &in, uint64_t start, uint32_t expected, uint32_t &computed,
                            const Progress &progress)
{
    const uint64_t total = in.size() > start ? in.size() - start : 0;
    uint32_t state = 0xFFFFFFFFu;
    bool ok = in.seek(start);
    uint64_t done = 0;
    unsigned char buf[2048];
    while (ok && done < total) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof buf, total - done));
        const size_t n = in.read(buf, want);
        if (n != want)
            ok = false;
        state = Crc32::update(state, buf, n);
        done += n;
        if (progress)
            progress(done, total);
    }
    computed = ~state;
    return ok && computed == expected;
}
