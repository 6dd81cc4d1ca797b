#pragma once
// The adaptive Huffman tree of the older LHA methods: after every symbol
// its count goes up by one and the tree is reshaped so it stays a Huffman
// tree for the counts so far. The decoder must repeat the encoder's
// reshaping exactly, swap for swap, or every later code goes wrong.
//
// Nodes are kept in one array ordered by count, highest first; node 0 is
// the root. An inner node's children are two neighbours k and k + 1: bit 1
// leads to k (the heavier), bit 0 to k + 1. A node's count going up is
// preceded by swapping it with the first node of equal count (the
// "sibling property" update), which keeps the order.
#include "installer/lha/LhaBitReader.h"

#include <cstdint>
#include <vector>

class AdaptiveHuffman
{
public:
    // Capacity for `maxSymbols` leaves.
    explicit AdaptiveHuffman(unsigned maxSymbols);

    // All `symbols` leaves present with count 1, paired in symbol order
    // (the character trees of -lh1- and -lh2-).
    void startFull(unsigned symbols);
    // One leaf, symbol 0, and nothing else; leaves are added with grow()
    // (the position tree of -lh2-). Once split, its root takes no part in
    // the counts; its total is kept apart.
    void startGrowing();

    // Decodes one symbol (bits are taken as needed) and does not update.
    unsigned decode(LhaBitReader &in) const;
    // Counts one more `symbol` and reshapes the tree.
    void update(unsigned symbol);
    // Splits the lightest leaf to make room for `symbol` (count 0) and
    // counts it once. Does nothing once the capacity is reached.
    void grow(unsigned symbol);

    unsigned leaves() const { return (m_nodes + 1) / 2; }

private:
    static constexpr uint32_t RescaleAt = 0x8000;

    void rescale();
    void swapNodes(unsigned a, unsigned b);
    void attach(unsigned node, int32_t child);

    unsigned m_maxSymbols;
    unsigned m_nodes = 0;
    bool m_growing = false;
    uint32_t m_total = 0;             // growing tree: its count total
    std::vector<uint32_t> m_count;
    std::vector<int32_t> m_child;     // inner: first child; leaf: ~symbol
    std::vector<uint32_t> m_parent;
    std::vector<uint32_t> m_leafOf;   // symbol -> node
};
