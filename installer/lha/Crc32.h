#pragma once
// The CRC-32 of zlib and PKZIP (reflected 0xEDB88320, initial value all
// ones, result complemented; "123456789" gives 0xCBF43926). Data checks its
// whole archive with it when the configuration block carries a value.
#include <cstddef>
#include <cstdint>

class Crc32
{
public:
    // Carries the raw running value state on over n bytes. Start with
    // 0xFFFFFFFF; the CRC is the complement of the final state.
    static uint32_t update(uint32_t state, const void *p, size_t n);
    // The finished CRC-32 of n bytes at p.
    static uint32_t of(const void *p, size_t n) { return ~update(0xFFFFFFFFu, p, n); }
};
