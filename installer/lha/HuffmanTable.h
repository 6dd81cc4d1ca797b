#pragma once
// A static Huffman code built from code lengths, as the LHA methods store
// them: canonical codes, shorter codes first, equal lengths in symbol order.
// Codes up to tableBits long are decoded by one lookup; longer ones continue
// through a small binary tree hanging off their table entry.
#include "installer/lha/LhaBitReader.h"

#include <cstdint>
#include <vector>

class HuffmanTable
{
public:
    enum class Fault {
        None,
        LengthAbove16, // "Bad table (case a)"
        BadCode,       // "Bad table (case b)"
        TreeOverflow,  // "Bad table (case c)"
    };

    // maxSymbols: the most symbols a build may name (at most 1024);
    // tableBits: the lookup width, 1..16 (a width above 16 makes every
    // build fail with BadCode).
    HuffmanTable(unsigned maxSymbols, unsigned tableBits);

    // Builds the code from lengths[0..count). Returns the fault, or
    // Fault::None; after a fault the table decodes symbol 0 until rebuilt.
    Fault build(const uint8_t *lengths, unsigned count);
    // Every code is `symbol` and takes no bits (a block that uses only one).
    void setSingle(unsigned symbol);

    // Decodes one symbol; the reader must hold 16 bits (fill()).
    unsigned decode(LhaBitReader &in) const
    {
        LhaBitReader::Cursor c = in.cursor();
        const unsigned sym = decode(c);
        in.setCursor(c);
        return sym;
    }
    unsigned decode(LhaBitReader::Cursor &c) const
    {
        const uint32_t e = m_table[LhaBitReader::peek(c, m_bits)];
        if (e < TreeFlag) {
            LhaBitReader::skip(c, e >> 16);
            return e & 0xffff;
        }
        unsigned len;
        const unsigned sym = decodeLong(c.buf, e, len);
        LhaBitReader::skip(c, len);
        return sym;
    }

    // The table's decoding state in a form a decoder's inner loop keeps in
    // locals: its fields stay in registers there, where the table's own
    // members would be read again after every byte the loop stores. Valid
    // until the table is built again; the table keeps owning everything.
    class Lookup
    {
    public:
        unsigned decode(LhaBitReader::Cursor &c) const
        {
            const uint32_t e = m_table[LhaBitReader::peek(c, m_bits)];
            if (e < TreeFlag) [[likely]] {
                LhaBitReader::skip(c, e >> 16);
                return e & 0xffff;
            }
            unsigned len;
            const unsigned sym = m_owner->decodeLong(c.buf, e, len);
            LhaBitReader::skip(c, len);
            return sym;
        }

    private:
        friend class HuffmanTable;
        const uint32_t *m_table;
        unsigned m_bits;
        const HuffmanTable *m_owner;
    };
    Lookup lookup() const
    {
        Lookup l;
        l.m_table = m_table.data();
        l.m_bits = m_bits;
        l.m_owner = this;
        return l;
    }

    // The message the installer shows for a fault ("Bad table (case a)"...).
    static const char *message(Fault fault);

private:
    static constexpr uint32_t TreeFlag = 0x80000000u;
    static constexpr uint16_t NodeFlag = 0x8000;

    unsigned decodeLong(uint64_t bits, uint32_t entry, unsigned &length) const;
    unsigned newNode();
    void fillWith(uint32_t entry);

    unsigned m_maxSymbols;
    unsigned m_bits;     // 1..16, whatever was asked for
    bool m_tooWide;      // asked for more than 16: every build fails
    // Leaf entries: symbol | length << 16. Long codes: TreeFlag | node.
    std::vector<uint32_t> m_table;
    // Two children per node: a symbol, or NodeFlag | node.
    std::vector<uint16_t> m_tree;
    unsigned m_nodes = 0;
};
