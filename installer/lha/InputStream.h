#pragma once
// What the archive reader reads from: the program's own file, a named
// archive, or (tests, fuzzing) bytes in memory.
#include <cstddef>
#include <cstdint>

class InputStream
{
public:
    virtual ~InputStream() = default;
    // Reads up to n bytes at the current position and moves on by as many;
    // returns how many were read: fewer than n only at the end or on a read
    // error.
    virtual size_t read(void *buf, size_t n) = 0;
    // Moves to absolute position pos; returns false (position unchanged)
    // when pos lies beyond the end.
    virtual bool seek(uint64_t pos) = 0;
    virtual uint64_t tell() const = 0;
    // Length in bytes, fixed when the stream was opened.
    virtual uint64_t size() const = 0;
};
