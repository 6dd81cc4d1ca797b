#include "installer/lha/LhaExtHeader.h"

#include "installer/lha/TextCodec.h"

namespace {

uint64_t le64(const unsigned char *p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

std::string LhaExtHeader::decodeDirectory(const unsigned char *p, size_t n)
{
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || p[i] == 0xFF) {
            out += TextCodec::cp932ToUtf8(p + start, i - start);
            if (i < n)
                out += '\\';
            start = i + 1;
        }
    }
    return out;
}

void LhaExtHeader::apply(uint8_t type, const unsigned char *data, size_t len, uint32_t extSize, uint8_t level,
                         LhaEntry &entry, Names &names)
{
    switch (type) {
    case 0x01:
        names.name = TextCodec::cp932ToUtf8(data, len);
        names.haveName = true;
        break;
    case 0x02:
        names.dir = decodeDirectory(data, len);
        names.haveDir = true;
        break;
    case 0x40:
        if (len >= 2)
            entry.attribute = static_cast<uint16_t>(data[0] | (data[1] << 8));
        break;
    case 0x41:
        // Creation, last write, last access. Other lengths are some other
        // writer's idea of this header and are not trusted.
        if (len >= 24 && extSize == (level == 3 ? 29u : 27u)) {
            entry.fileTime = static_cast<int64_t>(le64(data + 8));
            names.haveTime = true;
        }
        break;
    case 0x44:
        names.name = TextCodec::utf16leToUtf8(data, len / 2);
        names.haveName = true;
        break;
    case 0x45: {
        std::string dir;
        size_t units = len / 2;
        size_t start = 0;
        for (size_t i = 0; i <= units; ++i) {
            if (i == units || (data[2 * i] == 0xFF && data[2 * i + 1] == 0xFF)) {
                dir += TextCodec::utf16leToUtf8(data + 2 * start, i - start);
                if (i < units)
                    dir += '\\';
                start = i + 1;
            }
        }
        names.dir = dir;
        names.haveDir = true;
        break;
    }
    default:
        break;
    }
}
