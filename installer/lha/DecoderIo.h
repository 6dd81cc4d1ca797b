#pragma once
// What a decoder sees of the extraction worker: the packed bytes of one
// entry, the output routine, the abort flag and the way to report a bad
// Huffman table. The worker implements it; decoders never touch files.
#include <atomic>
#include <cstddef>
#include <cstdint>

class DecoderIo
{
public:
    virtual ~DecoderIo() = default;
    // Reads up to n packed bytes of the current entry into buf; returns how
    // many were read (fewer at the end of the entry's packed data, 0 after).
    virtual size_t readPacked(unsigned char *buf, size_t n) = 0;
    // The output routine: writes n decoded bytes, updates the CRC-16 and the
    // progress. Returns n, or 0 when the abort flag is set or the write
    // failed (the flag is then set).
    virtual size_t write(const unsigned char *buf, size_t n) = 0;
    // True once the abort flag is set (cancel, write failure, table fault).
    virtual bool aborted() const = 0;
    // The abort flag itself (nonzero = set) where it is a plain atomic, so
    // that a decoder's inner loop can read it before every code without a
    // call; nullptr (the default) makes the decoder call aborted() instead.
    // The implementation owns the flag; it outlives the decoding.
    virtual const std::atomic<int> *abortFlag() const { return nullptr; }
    // A table fault ("Bad table (case a)" ...): shows the message and sets
    // the abort flag to -1.
    virtual void tableFault(const char *message) = 0;
};

// Decodes one entry: `method` is the five-character identifier ("-lh5-").
// Stops when unpackedSize bytes were written, the abort flag is set or the
// packed input ends. An unknown method writes nothing.
void decodeEntry(DecoderIo &io, const char *method, uint64_t packedSize, uint64_t unpackedSize);
