#include "installer/SfxConfig.h"

#include "installer/lha/TextCodec.h"

#include <cstring>

namespace {

std::string text(const unsigned char *p, size_t fieldBytes)
{
    size_t units = 0;
    while (units < fieldBytes / 2 && (p[2 * units] | p[2 * units + 1]))
        ++units;
    return TextCodec::utf16leToUtf8(p, units);
}

void putText(std::string &block, size_t offset, size_t fieldBytes, const std::string &utf8)
{
    std::u16string u = TextCodec::utf8ToUtf16(utf8);
    const size_t maxUnits = fieldBytes / 2 - 1; // room for the terminator
    if (u.size() > maxUnits)
        u.resize(maxUnits);
    for (size_t i = 0; i < u.size(); ++i) {
        block[offset + 2 * i] = static_cast<char>(u[i] & 0xFF);
        block[offset + 2 * i + 1] = static_cast<char>(u[i] >> 8);
    }
}

int32_t le32(const unsigned char *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
                                | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void put32(std::string &block, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

bool SfxConfig::parse(const unsigned char *d, size_t size, SfxConfig &out)
{
    if (!d || size < kSize || std::memcmp(d, "MIRVEL", 6) != 0 || d[7] != 'U')
        return false;
    SfxConfig c;
    c.variant = static_cast<char>(d[6]);
    c.destination = text(d + 8, 520);
    c.program = text(d + 528, 256);
    c.noQuestions = le32(d + 784) != 0;
    c.openFolder = le32(d + 788) != 0;
    c.deleteAfterRun = le32(d + 792) != 0;
    c.noFolderDialog = le32(d + 796) != 0;
    c.archiveCrc = static_cast<uint32_t>(le32(d + 800));
    c.questionCaption = text(d + 804, 64);
    c.questionText = text(d + 868, 128);
    if (c.program.empty()) {
        c.deleteAfterRun = false;
        c.variant = '3';
    }
    out = c;
    return true;
}

std::string SfxConfig::serialize() const
{
    std::string b(kSize, '\0');
    std::memcpy(b.data(), "MIRVEL", 6);
    b[6] = variant;
    b[7] = 'U';
    putText(b, 8, 520, destination);
    putText(b, 528, 256, program);
    put32(b, 784, noQuestions);
    put32(b, 788, openFolder);
    put32(b, 792, deleteAfterRun);
    put32(b, 796, noFolderDialog);
    put32(b, 800, archiveCrc);
    putText(b, 804, 64, questionCaption);
    putText(b, 868, 128, questionText);
    return b;
}
