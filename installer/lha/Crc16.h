#pragma once
// The CRC-16 of LHA headers and file data: reflected polynomial 0xA001,
// initial value 0, no final complement ("123456789" gives 0xBB3D).
#include <cstddef>
#include <cstdint>

class Crc16
{
public:
    // Returns the running value crc carried on over n bytes at p. Start with 0.
    static uint16_t update(uint16_t crc, const void *p, size_t n);
};
