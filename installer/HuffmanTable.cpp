#include "installer/HuffmanTable.h"

#include <algorithm>

namespace {
constexpr uint32_t CodeSpace = 1u << 16; // all lengths are at most 16
constexpr uint16_t EmptySlot = 0xffff;
}

HuffmanTable::HuffmanTable(unsigned maxSymbols, unsigned tableBits)
    : m_maxSymbols(maxSymbols), m_bits(tableBits),
      m_table(size_t(1) << std::min(tableBits, 16u), 0),
      // A complete code over n symbols has n - 1 inner nodes, so n nodes
      // always suffice; more are never needed and never allocated.
      m_tree(size_t(2) * maxSymbols, EmptySlot)
{
}

const char *HuffmanTable::message(Fault fault)
{
    switch (fault) {
    case Fault::LengthAbove16:
        return "Bad table (case a)";
    case Fault::BadCode:
        return "Bad table (case b)";
    case Fault::TreeOverflow:
        return "Bad table (case c)";
    case Fault::None:
        break;
    }
    return "";
}

void HuffmanTable::fillWith(uint32_t entry)
{
    std::fill(m_table.begin(), m_table.end(), entry);
    m_nodes = 0;
}

void HuffmanTable::setSingle(unsigned symbol)
{
    fillWith(symbol < m_maxSymbols ? symbol : 0);
}

HuffmanTable::Fault HuffmanTable::build(const uint8_t *lengths, unsigned count)
{
    Fault fault = Fault::None;
    unsigned perLength[17] = {};
    if (m_bits > 16 || count > m_maxSymbols)
        fault = Fault::BadCode;
    for (unsigned i = 0; fault == Fault::None && i < count; ++i) {
        if (lengths[i] > 16)
            fault = Fault::LengthAbove16;
        else
            ++perLength[lengths[i]];
    }
    if (fault != Fault::None) {
        fillWith(0);
        return fault;
    }

    // The lengths must fill the code space. The check works on the 16-bit
    // code space the format was designed around: a set that overfills it by
    // a whole multiple slips through here and is caught below when its codes
    // run past the end of the table.
    uint32_t used = 0;
    for (unsigned len = 1; len <= 16; ++len)
        used += perLength[len] << (16 - len);
    if (used == 0 || (used & (CodeSpace - 1)) != 0) {
        fillWith(0);
        return Fault::BadCode;
    }

    uint32_t next[17];
    uint32_t code = 0;
    for (unsigned len = 1; len <= 16; ++len) {
        next[len] = code;
        code += perLength[len] << (16 - len);
    }

    fillWith(0);
    std::fill(m_tree.begin(), m_tree.end(), EmptySlot);
    for (unsigned sym = 0; sym < count; ++sym) {
        const unsigned len = lengths[sym];
        if (len == 0)
            continue;
        const uint32_t c = next[len];
        const uint32_t span = CodeSpace >> len;
        next[len] += span;
        if (c + span > CodeSpace) {
            fillWith(0);
            return Fault::TreeOverflow;
        }
        if (len <= m_bits) {
            const uint32_t first = c >> (16 - m_bits);
            const uint32_t entry = sym | (len << 16);
            std::fill_n(m_table.begin() + first, size_t(1) << (m_bits - len), entry);
            continue;
        }
        // A long code: its first m_bits select a tree, the rest walk it.
        uint32_t &root = m_table[c >> (16 - m_bits)];
        if (root < TreeFlag) {
            if (m_nodes == m_maxSymbols) {
                fillWith(0);
                return Fault::TreeOverflow;
            }
            root = TreeFlag | m_nodes++;
        }
        unsigned node = root & 0xffff;
        for (unsigned depth = m_bits + 1; depth <= len; ++depth) {
            uint16_t &slot = m_tree[node * 2 + ((c >> (16 - depth)) & 1)];
            if (depth == len) {
                if (slot != EmptySlot) {
                    fillWith(0);
                    return Fault::TreeOverflow;
                }
                slot = uint16_t(sym);
                break;
            }
            if (slot == EmptySlot) {
                if (m_nodes == m_maxSymbols) {
                    fillWith(0);
                    return Fault::TreeOverflow;
                }
                slot = uint16_t(NodeFlag | m_nodes++);
            } else if (!(slot & NodeFlag)) {
                fillWith(0);
                return Fault::TreeOverflow;
            }
            node = slot & ~NodeFlag;
        }
    }
    return Fault::None;
}

unsigned HuffmanTable::decodeLong(LhaBitReader &in, uint32_t entry) const
{
    unsigned node = entry & 0xffff;
    uint64_t rest = in.bits() << m_bits;
    unsigned len = m_bits;
    // A complete code always ends in a leaf within 16 bits; the bounds only
    // keep a broken table from reading outside its arrays.
    while (node < m_nodes && len < 16) {
        const uint16_t slot = m_tree[node * 2 + unsigned(rest >> 63)];
        rest <<= 1;
        ++len;
        if (!(slot & NodeFlag)) {
            in.skip(len);
            return slot;
        }
        node = slot & ~NodeFlag;
    }
    in.skip(len);
    return 0;
}
