#include "installer/lha/BlockHuffmanDecoder.h"

#include "installer/lha/DecoderIo.h"
#include "installer/lha/LhaDecoderTable.h"
#include "installer/lha/LinearWindow.h"

#include <cstring>
#include <memory>

namespace {
constexpr unsigned PreSymbols = 19;     // lengths 0..16 plus three zero-run codes
constexpr unsigned PreCountBits = 5;
constexpr unsigned CodeSymbols = 510;   // 256 bytes + match lengths 3..256
constexpr unsigned CodeCountBits = 9;
constexpr unsigned MaxPositionCodes = 17;
constexpr unsigned CodeTableBits = 12;
constexpr unsigned ShortTableBits = 8;
constexpr unsigned MatchBias = 253;     // code 256 is a match of 3
constexpr unsigned MaxMatch = CodeSymbols - 1 - MatchBias; // 256
}

BlockHuffmanDecoder::BlockHuffmanDecoder(DecoderIo &io, const LhaMethod &method, uint64_t packedSize)
    : m_io(io), m_flag(io.abortFlag()), m_in(io, packedSize),
      m_positionCodes(method.positionCodes < MaxPositionCodes ? method.positionCodes : MaxPositionCodes),
      m_positionFieldBits(method.positionFieldBits), m_pre(PreSymbols, ShortTableBits),
      m_code(CodeSymbols, CodeTableBits), m_position(MaxPositionCodes, ShortTableBits)
{
}

void BlockHuffmanDecoder::decode(DecoderIo &io, const LhaMethod &method, uint64_t packedSize, uint64_t unpackedSize)
{
    LinearWindow out(io, method.windowSize, unpackedSize);
    std::unique_ptr<BlockHuffmanDecoder> d(new BlockHuffmanDecoder(io, method, packedSize));
    d->run(out);
}

// The pre-code and the position code: a count, then per symbol a 3-bit
// length, where 7 continues in unary (each further 1 bit adds one, a 0 bit
// ends it). In the pre-code a 2-bit count of zero lengths follows the
// third length. A count of 0 means one symbol for the whole block,
// written in the next countBits bits.
HuffmanTable::Fault BlockHuffmanDecoder::readShortLengths(HuffmanTable &table, unsigned maxCount, unsigned countBits,
                                                          bool zeroRunAfterThird)
{
    const unsigned n = m_in.get(countBits);
    if (n == 0) {
        const unsigned only = m_in.get(countBits);
        if (only >= maxCount)
            return HuffmanTable::Fault::BadCode;
        table.setSingle(only);
        return HuffmanTable::Fault::None;
    }
    if (n > maxCount)
        return HuffmanTable::Fault::BadCode;
    uint8_t lengths[PreSymbols] = {};
    unsigned i = 0;
    while (i < n) {
        m_in.fill();
        unsigned len = m_in.peek(3);
        if (len < 7) {
            m_in.skip(3);
        } else {
            m_in.skip(3);
            while (m_in.take(1)) {
                if (++len > 16)
                    return HuffmanTable::Fault::LengthAbove16;
            }
        }
        lengths[i++] = uint8_t(len);
        if (zeroRunAfterThird && i == 3) {
            // A run may reach past n (encoders count the zeros up to the
            // sixth symbol), never past the table.
            i += m_in.get(2);
        }
    }
    return table.build(lengths, maxCount);
}

// The main code's lengths, each written in the pre-code: 0 is one zero
// length, 1 is 3..18 zeros (4 bits), 2 is 20..531 zeros (9 bits), and
// k >= 3 is the length k - 2.
HuffmanTable::Fault BlockHuffmanDecoder::readCodeLengths()
{
    const unsigned n = m_in.get(CodeCountBits);
    if (n == 0) {
        const unsigned only = m_in.get(CodeCountBits);
        if (only >= CodeSymbols)
            return HuffmanTable::Fault::BadCode;
        m_code.setSingle(only);
        return HuffmanTable::Fault::None;
    }
    if (n > CodeSymbols)
        return HuffmanTable::Fault::BadCode;
    uint8_t lengths[CodeSymbols] = {};
    unsigned i = 0;
    while (i < n) {
        m_in.fill();
        const unsigned c = m_pre.decode(m_in);
        if (c > 2) {
            lengths[i++] = uint8_t(c - 2);
            continue;
        }
        unsigned zeros = 1;
        if (c == 1)
            zeros = m_in.take(4) + 3;
        else if (c == 2)
            zeros = m_in.take(CodeCountBits) + 20;
        if (zeros > CodeSymbols - i)
            return HuffmanTable::Fault::BadCode;
        i += zeros; // the lengths are already zero
    }
    return m_code.build(lengths, CodeSymbols);
}

HuffmanTable::Fault BlockHuffmanDecoder::readBlockHeader()
{
    m_blockLeft = m_in.get(16);
    if (m_blockLeft == 0)
        m_blockLeft = 0x10000; // the count wraps: 0 stands for 65536 codes
    HuffmanTable::Fault f = readShortLengths(m_pre, PreSymbols, PreCountBits, true);
    if (f == HuffmanTable::Fault::None)
        f = readCodeLengths();
    if (f == HuffmanTable::Fault::None)
        f = readShortLengths(m_position, m_positionCodes, m_positionFieldBits, false);
    return f;
}

namespace {
template <size_t N>
void copyWord(unsigned char *dst, const unsigned char *src)
{
    unsigned char tmp[N];
    std::memcpy(tmp, src, N);
    std::memcpy(dst, tmp, N);
}

// A match `back` bytes back into the straight window, as a byte-by-byte
// copy would. Whole words where the source lies at least a word behind:
// each word then reads only bytes that are already final. The last word
// may run past the match: that room is still to be decoded (the window's
// slack covers it).
[[gnu::always_inline]] inline void copyMatch(unsigned char *dst, size_t back, unsigned len)
{
    const unsigned char *src = dst - back;
    unsigned char *const end = dst + len;
    if (back >= 16) {
        do {
            copyWord<16>(dst, src);
            dst += 16;
            src += 16;
        } while (dst < end);
    } else if (back >= 8) {
        do {
            copyWord<8>(dst, src);
            dst += 8;
            src += 8;
        } while (dst < end);
    } else if (back == 1) {
        std::memset(dst, *src, len);
    } else {
        // The last few bytes repeated: only a byte-wise copy does it.
        for (unsigned i = 0; i < len; ++i)
            dst[i] = src[i];
    }
}
} // namespace

namespace {
// The two ways of reading the abort flag before a code: straight from the
// flag where the DecoderIo lends it, through aborted() where it does not.
struct CallCheck
{
    const DecoderIo &io;
    bool operator()() const { return io.aborted(); }
};
struct FlagCheck
{
    const std::atomic<int> &flag;
    bool operator()() const { return flag.load(std::memory_order_relaxed) != 0; }
};
} // namespace

bool BlockHuffmanDecoder::fastCodes(LinearWindow &out)
{
    if (m_flag)
        return fastCodes(out, FlagCheck{*m_flag});
    return fastCodes(out, CallCheck{m_io});
}

bool BlockHuffmanDecoder::aborted() const
{
    return m_flag ? m_flag->load(std::memory_order_relaxed) != 0 : m_io.aborted();
}

// The bulk of the work: codes decoded with the bit buffer, the tables and
// the window position in locals, for as long as no code can reach the
// unpacked size, the block's end or the end of the loaded chunk (the end of
// the input lies beyond that); a completed piece goes out on the way. All
// that is left to run() then. Returns false when the abort flag was set.
template <class Check>
bool BlockHuffmanDecoder::fastCodes(LinearWindow &out, Check isAborted)
{
    // Near the end of the input every code needs its exhausted() check.
    if (m_in.padded())
        return true;
    const HuffmanTable::Lookup code = m_code.lookup();
    const HuffmanTable::Lookup position = m_position.lookup();
    const unsigned mask = out.size() - 1;
    unsigned char *const win = out.data();
    for (;;) {
        const size_t start = out.position();
        const uint64_t left = out.remaining();
        // No code that starts below `stop` reaches the unpacked size (a
        // match adds at most MaxMatch bytes), and none stores more than the
        // window's slack past the piece's end.
        size_t stop = out.pieceEnd();
        if (out.done() || left <= MaxMatch || m_blockLeft == 0 || !LhaBitReader::canFillFast(m_in.cursor()))
            return true;
        if (left - MaxMatch < stop - start)
            stop = start + size_t(left - MaxMatch);

        LhaBitReader::Cursor c = m_in.cursor();
        size_t pos = start;
        uint32_t blockLeft = m_blockLeft;
        bool going = true;
        while (blockLeft > 0 && pos < stop && LhaBitReader::canFillFast(c)) {
            if (isAborted()) {
                going = false;
                break;
            }
            LhaBitReader::fillFast(c);
            --blockLeft;
            const unsigned sym = code.decode(c);
            if (sym < 256) {
                win[pos++] = static_cast<unsigned char>(sym);
                continue;
            }
            const unsigned len = sym - MatchBias;
            unsigned distance = position.decode(c);
            if (distance > 1)
                distance = (1u << (distance - 1)) + LhaBitReader::take(c, distance - 1);
            const size_t back = size_t(distance & mask) + 1;
            copyMatch(win + pos, back, len);
            pos += len;
        }
        m_in.setCursor(c);
        m_blockLeft = blockLeft;
        const bool pieceDone = pos >= out.pieceEnd();
        out.advance(pos);
        if (!going)
            return false;
        if (!pieceDone)
            return true;
    }
}

void BlockHuffmanDecoder::run(LinearWindow &out)
{
    while (!out.done()) {
        if (m_blockLeft == 0) {
            if (aborted())
                return;
            const HuffmanTable::Fault f = readBlockHeader();
            if (f != HuffmanTable::Fault::None) {
                m_io.tableFault(HuffmanTable::message(f));
                return;
            }
        }
        if (!fastCodes(out))
            return;
        if (out.done() || m_blockLeft == 0)
            continue;
        // One code near an edge, with every check.
        if (aborted())
            return;
        --m_blockLeft;
        m_in.fill();
        const unsigned c = m_code.decode(m_in);
        if (c < 256) {
            if (m_in.exhausted())
                break;
            out.literal(static_cast<unsigned char>(c));
            continue;
        }
        unsigned distance = m_position.decode(m_in);
        if (distance > 1)
            distance = (1u << (distance - 1)) + m_in.take(distance - 1);
        if (m_in.exhausted())
            break;
        out.match(distance, c - MatchBias);
    }
    // The input ended first: keep what was decoded (the CRC check decides).
    out.finish();
}
