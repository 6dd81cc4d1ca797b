#include "installer/lha/HuffmanTable.h"

#include <algorithm>

namespace {
constexpr uint32_t CodeSpace = 1u << 16; // all lengths are at most 16
constexpr uint16_t EmptySlot = 0xffff;
constexpr unsigned NoNode = ~0u;
constexpr unsigned MaxOrder = 1024; // more symbols than any method has
}

unsigned HuffmanTable::newNode()
{
    if (m_nodes == m_maxSymbols)
        return NoNode;
    m_tree[m_nodes * 2] = m_tree[m_nodes * 2 + 1] = EmptySlot;
    return m_nodes++;
}

HuffmanTable::HuffmanTable(unsigned maxSymbols, unsigned tableBits)
    : m_maxSymbols(maxSymbols), m_bits(std::clamp(tableBits, 1u, 16u)), m_tooWide(tableBits > 16),
      m_table(size_t(1) << m_bits, 0),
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
    if (m_tooWide || count > m_maxSymbols)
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

    // Visit the symbols in code order (by length, then by symbol): codes
    // then simply count up, and the long codes sharing a table entry come
    // one after another.
    unsigned start[17] = {};
    for (unsigned len = 2; len <= 16; ++len)
        start[len] = start[len - 1] + perLength[len - 1];
    uint16_t order[MaxOrder];
    const unsigned coded = count - perLength[0];
    if (coded > MaxOrder) {
        fillWith(0);
        return Fault::BadCode;
    }
    for (unsigned sym = 0; sym < count; ++sym) {
        if (lengths[sym] != 0)
            order[start[lengths[sym]]++] = uint16_t(sym);
    }

    // A complete code writes every table entry, so nothing is cleared first.
    m_nodes = 0;
    uint32_t c = 0;
    uint32_t lastTreeEntry = ~0u;
    for (unsigned k = 0; k < coded; ++k) {
        const unsigned sym = order[k];
        const unsigned len = lengths[sym];
        const uint32_t span = CodeSpace >> len;
        if (c + span > CodeSpace) {
            fillWith(0);
            return Fault::TreeOverflow;
        }
        const uint32_t code = c;
        c += span;
        if (len <= m_bits) {
            const uint32_t first = code >> (16 - m_bits);
            const uint32_t entry = sym | (len << 16);
            std::fill_n(m_table.begin() + first, size_t(1) << (m_bits - len), entry);
            continue;
        }
        // A long code: its first m_bits select a tree, the rest walk it.
        const uint32_t index = code >> (16 - m_bits);
        uint32_t &root = m_table[index];
        if (index != lastTreeEntry) {
            lastTreeEntry = index;
            const unsigned n = newNode();
            if (n == NoNode) {
                fillWith(0);
                return Fault::TreeOverflow;
            }
            root = TreeFlag | n;
        }
        unsigned node = root & 0xffff;
        for (unsigned depth = m_bits + 1; depth <= len; ++depth) {
            uint16_t &slot = m_tree[node * 2 + ((code >> (16 - depth)) & 1)];
            if (depth == len) {
                if (slot != EmptySlot) {
                    fillWith(0);
                    return Fault::TreeOverflow;
                }
                slot = uint16_t(sym);
                break;
            }
            if (slot == EmptySlot) {
                const unsigned n = newNode();
                if (n == NoNode) {
                    fillWith(0);
                    return Fault::TreeOverflow;
                }
                slot = uint16_t(NodeFlag | n);
            } else if (!(slot & NodeFlag)) {
                fillWith(0);
                return Fault::TreeOverflow;
            }
            node = slot & ~NodeFlag;
        }
    }
    return Fault::None;
}

unsigned HuffmanTable::decodeLong(uint64_t bits, uint32_t entry, unsigned &length) const
{
    unsigned node = entry & 0xffff;
    uint64_t rest = bits << m_bits;
    unsigned len = m_bits;
    // A complete code always ends in a leaf within 16 bits; the bounds only
    // keep a broken table from reading outside its arrays.
    unsigned sym = 0;
    while (node < m_nodes && len < 16) {
        const uint16_t slot = m_tree[node * 2 + unsigned(rest >> 63)];
        rest <<= 1;
        ++len;
        if (!(slot & NodeFlag)) {
            sym = slot;
            break;
        }
        node = slot & ~NodeFlag;
    }
    length = len;
    return sym;
}
