#include "installer/lha/AdaptiveHuffman.h"

#include <algorithm>

AdaptiveHuffman::AdaptiveHuffman(unsigned maxSymbols)
    : m_maxSymbols(maxSymbols), m_count(2 * size_t(maxSymbols)), m_child(2 * size_t(maxSymbols)),
      m_parent(2 * size_t(maxSymbols)), m_leafOf(maxSymbols)
{
}

void AdaptiveHuffman::attach(unsigned node, int32_t child)
{
    m_child[node] = child;
    if (child >= 0)
        m_parent[child] = m_parent[child + 1] = node;
    else
        m_leafOf[~child] = node;
}

void AdaptiveHuffman::startFull(unsigned symbols)
{
    symbols = std::clamp(symbols, 1u, m_maxSymbols);
    m_growing = false;
    m_nodes = 2 * symbols - 1;
    // Leaves at the end, symbol 0 last; every inner node j joins nodes
    // 2j + 1 and 2j + 2, so the tree starts out balanced.
    for (unsigned s = 0; s < symbols; ++s) {
        const unsigned node = m_nodes - 1 - s;
        m_count[node] = 1;
        attach(node, ~int32_t(s));
    }
    for (unsigned j = symbols - 1; j-- > 0;) {
        m_count[j] = m_count[2 * j + 1] + m_count[2 * j + 2];
        attach(j, int32_t(2 * j + 1));
    }
    m_parent[0] = 0;
}

void AdaptiveHuffman::startGrowing()
{
    m_growing = true;
    m_nodes = 1;
    m_total = 0;
    m_count[0] = 0; // the first position code counts from nothing, as the codes added later
    attach(0, ~int32_t(0));
    m_parent[0] = 0;
}

unsigned AdaptiveHuffman::decode(LhaBitReader &in) const
{
    int32_t c = m_child[0];
    unsigned steps = 0; // the walk is never longer than the tree has nodes
    while (c >= 0 && steps < m_nodes) {
        in.fill();
        uint64_t b = in.bits();
        unsigned used = 0;
        while (c >= 0 && used < 32 && steps < m_nodes) {
            c = m_child[unsigned(c) + 1 - unsigned(b >> 63)];
            b <<= 1;
            ++used;
            ++steps;
        }
        in.skip(used);
    }
    return c < 0 ? unsigned(~c) : 0;
}

void AdaptiveHuffman::swapNodes(unsigned a, unsigned b)
{
    const int32_t ca = m_child[a];
    const int32_t cb = m_child[b];
    attach(a, cb);
    attach(b, ca);
}

void AdaptiveHuffman::update(unsigned symbol)
{
    if (symbol >= m_maxSymbols)
        return;
    if (m_growing) {
        if (m_total == RescaleAt) {
            rescale();
            m_total = m_count[0];
        }
    } else if (m_count[0] == RescaleAt) {
        rescale();
    }
    unsigned p = m_leafOf[symbol];
    // A growing tree that is still a single leaf counts that leaf; the
    // count carries over when the leaf is first split.
    if (p == 0)
        ++m_count[0];
    // The walk to the root is never longer than the tree has nodes, even
    // in a tree a broken stream has bent out of shape.
    for (unsigned steps = 0; p != 0 && steps < m_nodes; ++steps) {
        // Move to the front of the nodes with this count, then count up:
        // the order by count survives, and with it the Huffman property.
        // Never as far as its own parent: a leaf still at count 0 (the
        // position tree's first code before it is used) leaves its parent
        // at the count of its sibling, and changing places with it would
        // hang the node below itself.
        const uint32_t c = m_count[p];
        unsigned q = p;
        while (q > 1 && m_count[q - 1] == c && q - 1 != m_parent[p])
            --q;
        if (q != p)
            swapNodes(p, q);
        ++m_count[q];
        p = m_parent[q];
    }
    if (m_growing)
        ++m_total;
    else
        ++m_count[0];
}

void AdaptiveHuffman::grow(unsigned symbol)
{
    if (!m_growing || symbol >= m_maxSymbols || m_nodes + 2 > 2 * m_maxSymbols - 1)
        return;
    // The last node is the lightest leaf: it becomes an inner node over
    // itself and the new symbol.
    const unsigned last = m_nodes - 1;
    const unsigned moved = last + 1;
    const unsigned added = last + 2;
    m_count[moved] = m_count[last];
    attach(moved, m_child[last]);
    m_count[added] = 0;
    attach(added, ~int32_t(symbol));
    attach(last, int32_t(moved));
    m_nodes += 2;
    update(symbol);
}

void AdaptiveHuffman::rescale()
{
    // Halve every leaf count (rounding up) and rebuild the tree from the
    // leaves in their present order. The build runs lightest first: each
    // new inner node goes above every node whose count does not exceed its
    // own, as the encoder's rebuild does.
    const unsigned total = m_nodes;
    std::vector<uint32_t> cnt(total);
    std::vector<int32_t> kid(total);
    unsigned leaves = 0;
    for (unsigned i = total; i-- > 0;) {
        if (m_child[i] < 0) {
            cnt[leaves] = (m_count[i] + 1) / 2;
            kid[leaves] = m_child[i];
            ++leaves;
        }
    }
    for (unsigned i = 0, j = leaves; j < total; i += 2, ++j) {
        const uint32_t f = cnt[i] + cnt[i + 1];
        unsigned k = j;
        while (k > i + 2 && f < cnt[k - 1])
            --k;
        for (unsigned m = j; m > k; --m) {
            cnt[m] = cnt[m - 1];
            kid[m] = kid[m - 1];
        }
        cnt[k] = f;
        kid[k] = int32_t(i); // children at i and i + 1, lightest first
    }
    // Back to heaviest-first order: position a becomes total - 1 - a.
    for (unsigned a = 0; a < total; ++a) {
        const unsigned node = total - 1 - a;
        m_count[node] = cnt[a];
        if (kid[a] < 0)
            attach(node, kid[a]);
        else
            attach(node, int32_t(total - 2 - unsigned(kid[a])));
    }
    m_parent[0] = 0;
}
