#include "installer/lha/LhaHeaderReader.h"

#include "installer/lha/Crc16.h"
#include "installer/lha/FileTime.h"
#include "installer/lha/LhaExtHeader.h"
#include "installer/lha/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t le16(const unsigned char *p) { return p[0] | (p[1] << 8); }
uint32_t le32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads exactly n bytes and feeds them to the running header CRC.
bool readAll(InputStream &in, unsigned char *buf, size_t n, uint16_t &crc)
{
    if (in.read(buf, n) != n)
        return false;
    crc = Crc16::update(crc, buf, n);
    return true;
}

} // namespace

bool LhaHeaderReader::read(InputStream &in, LhaEntry &entry)
{
    m_error.clear();
    m_result = readHeader(in, entry);
    return m_result == Result::Ok;
}

LhaHeaderReader::Result LhaHeaderReader::fail(Result result, const char *why)
{
    m_error = why;
    return result;
}

LhaHeaderReader::Result LhaHeaderReader::readHeader(InputStream &in, LhaEntry &e)
{
    e = LhaEntry{};
    e.headerOffset = in.tell();
    const uint64_t streamSize = in.size();

    unsigned char b[kMaxExtData + 8];
    uint16_t crc = 0;
    size_t got = in.read(b, 21);
    if (got == 0 || b[0] == 0)
        return fail(Result::End, "the end of the archive");
    if (got < 21)
        return fail(Result::Damaged, "the header is cut short");
    crc = Crc16::update(crc, b, 21);

    const uint8_t level = b[20];
    if (level > 3)
        return fail(Result::Damaged, "a header level above 3");
    e.level = level;
    std::memcpy(e.method, b + 2, 5);
    e.packedSize = le32(b + 7);
    e.unpackedSize = le32(b + 11);
    e.timeStamp = le32(b + 15);
    e.attribute = b[19];

    LhaExtHeader::Names names;
    uint64_t pos = 21;          // bytes of the header read so far
    uint32_t nextExt = 0;       // size of the next extended header
    uint64_t stated = 0;        // level 2/3: the stated whole header size
    unsigned sizeField = 2;     // bytes of an extended header's size field
    bool unixExtension = false;
    std::string baseName;

    if (level <= 1) {
        const size_t hdrLen = static_cast<size_t>(b[0]) + 2;
        if (hdrLen < 22)
            return fail(Result::Invalid, "a level-0/1 header shorter than its fixed part");
        if (!readAll(in, b + 21, hdrLen - 21, crc))
            return fail(Result::Damaged, "the header is cut short");
        pos = hdrLen;
        unsigned sum = 0;
        for (size_t i = 2; i < hdrLen; ++i)
            sum += b[i];
        const size_t n = b[21];
        if ((sum & 0xFF) != b[1] || hdrLen < n + 24)
            return fail(Result::Invalid, "a bad header sum or a name longer than the header");
        // Amiga-family archivers put a comment after the name, behind a
        // NUL: the name ends there.
        const unsigned char *nul = static_cast<const unsigned char *>(std::memchr(b + 22, 0, n));
        baseName = TextCodec::cp932ToUtf8(b + 22, nul ? size_t(nul - (b + 22)) : n);
        e.hasCrc = true;
        e.dataCrc = static_cast<uint16_t>(le16(b + 22 + n));
        const size_t rest = hdrLen - (n + 24);
        if (level == 0) {
            if (rest >= 1) {
                e.osId = b[24 + n];
                // The Unix extension: the header ends there, its time stays unconverted.
                if (e.osId == 'U' && rest - 1 >= 11)
                    unixExtension = true;
            }
        } else {
            if (hdrLen < n + 27)
                return fail(Result::Invalid, "a level-1 header too short for its name");
            e.osId = b[24 + n];
            nextExt = le16(b + hdrLen - 2);
        }
        e.headerSize = b[0];
    } else if (level == 2) {
        if (!readAll(in, b + 21, 5, crc))
            return fail(Result::Damaged, "the header is cut short");
        pos = 26;
        stated = le16(b);
        if (stated < 26 || stated > kMaxHeader || e.headerOffset + stated > streamSize)
            return fail(Result::Damaged, "a stated header size out of range");
        e.hasCrc = true;
        e.dataCrc = static_cast<uint16_t>(le16(b + 21));
        e.osId = b[23];
        nextExt = le16(b + 24);
        e.headerSize = static_cast<uint32_t>(stated);
    } else {
        if (!readAll(in, b + 21, 11, crc))
            return fail(Result::Damaged, "the header is cut short");
        pos = 32;
        sizeField = 4;
        stated = le32(b + 24);
        if (stated < 32 || stated > kMaxHeader || e.headerOffset + stated > streamSize)
            return fail(Result::Damaged, "a stated header size out of range");
        e.hasCrc = true;
        e.dataCrc = static_cast<uint16_t>(le16(b + 21));
        e.osId = b[23];
        nextExt = le32(b + 28);
        e.headerSize = static_cast<uint32_t>(stated);
    }

    // The extended-header chain.
    bool haveHeaderCrc = false;
    uint16_t headerCrc = 0;
    while (nextExt > 2) {
        const uint32_t size = nextExt;
        if (size <= sizeField)
            return fail(Result::Damaged, "an extended header too short for its type"); // a level-3 size of 3 or 4 has no room for its type
        const size_t dataLen = size - 1 - sizeField;
        if (dataLen > kMaxExtData)
            return fail(Result::Damaged, "an extended header longer than 4096 bytes");
        // The chain is walked by its own sizes: some archivers state a
        // whole-header size a few bytes short of it, and their data follow
        // where the chain ends. The bound keeps that walk short.
        if (pos + size > kMaxHeader)
            return fail(Result::Damaged, "headers longer than 8192 bytes");
        if (e.headerOffset + pos + size > streamSize)
            return fail(Result::Damaged, "an extended header past the end of the file");
        if (level == 1) {
            if (size > e.packedSize)
                return fail(Result::Damaged, "extended headers larger than the packed size");
            e.packedSize -= size;
        }
        if (in.read(b, size) != size)
            return fail(Result::Damaged, "the header is cut short");
        const uint8_t type = b[0];
        if (type == 0x00 && dataLen >= 2) {
            haveHeaderCrc = true;
            headerCrc = static_cast<uint16_t>(le16(b + 1));
            b[1] = b[2] = 0; // the CRC covers the header with its own field taken as zero
        }
        crc = Crc16::update(crc, b, size);
        if (type != 0x00)
            LhaExtHeader::apply(type, b + 1, dataLen, size, level, e, names);
        nextExt = sizeField == 4 ? le32(b + 1 + dataLen) : le16(b + 1 + dataLen);
        pos += size;
    }

    if (level >= 2 && pos < stated) {
        // Data start where the stated size says; the walk may end earlier
        // (padding, which the header CRC covers), never later. Without a
        // header CRC the padding is not read at all.
        if (!haveHeaderCrc) {
            if (!in.seek(e.headerOffset + stated))
                return fail(Result::Damaged, "the header is cut short");
            pos = stated;
        }
        while (pos < stated) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(stated - pos, kMaxExtData));
            if (!readAll(in, b, n, crc))
                return fail(Result::Damaged, "the header is cut short");
            pos += n;
        }
    }

    if (haveHeaderCrc && crc != headerCrc) {
        // Some writers leave a padding byte out of the CRC (so that no
        // header starts with a 0 byte, its stated size then ends in 0x01).
        if (level < 2 || (stated & 0xFF) != 1)
            return fail(Result::Damaged, "a bad header CRC");
    }

    if (level <= 1) {
        const uint64_t counted = pos - 2;
        if (counted > 21 && counted != e.headerSize)
            e.headerSize = static_cast<uint32_t>(counted);
    }
    if (level >= 2 && pos > stated)
        e.headerSize = static_cast<uint32_t>(pos);
    e.dataOffset = e.headerOffset + pos;

    // Times.
    if (!names.haveTime) {
        if (level <= 1)
            e.fileTime = unixExtension ? 0 : FileTime::fromDos(e.timeStamp);
        else
            e.fileTime = FileTime::fromUnix(e.timeStamp);
    }

    // Path = directory part & name.
    std::string name = names.haveName ? names.name : baseName;
    std::string path = names.dir;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += name;
    e.path = path;
    e.pathTooLong = TextCodec::utf16Length(path) > kMaxPath;
    return Result::Ok;
}
