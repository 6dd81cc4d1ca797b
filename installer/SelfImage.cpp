#include "installer/SelfImage.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

uint64_t le(const unsigned char *p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

uint64_t SelfImage::imageEnd(InputStream &in)
{
    unsigned char h[64];
    if (!in.seek(0) || in.read(h, sizeof h) < 52 || std::memcmp(h, "\x7F" "ELF", 4) != 0 || h[5] != 1)
        return 0;
    const bool is64 = h[4] == 2;
    const uint64_t shoff = is64 ? le(h + 40, 8) : le(h + 32, 4);
    const uint64_t shentsize = is64 ? le(h + 58, 2) : le(h + 46, 2);
    const uint64_t shnum = is64 ? le(h + 60, 2) : le(h + 48, 2);
    const uint64_t size = in.size();
    if (shoff == 0 || shentsize < (is64 ? 64u : 40u) || shoff > size || shnum * shentsize > size - shoff)
        return 0;
    uint64_t end = shoff + shnum * shentsize;
    unsigned char s[64];
    for (uint64_t i = 0; i < shnum; ++i) {
        if (!in.seek(shoff + i * shentsize) || in.read(s, is64 ? 64 : 40) != (is64 ? 64u : 40u))
            return 0;
        const uint32_t type = static_cast<uint32_t>(le(s + 4, 4));
        if (type == 8) // SHT_NOBITS takes no room in the file
            continue;
        const uint64_t off = is64 ? le(s + 24, 8) : le(s + 16, 4);
        const uint64_t len = is64 ? le(s + 32, 8) : le(s + 20, 4);
        if (off <= size && len <= size - off && off + len > end)
            end = off + len;
    }
    return end;
}

std::string SelfImage::ownPath()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}
