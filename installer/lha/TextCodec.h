#pragma once
// Name decoding for the archive reader: archive names are in the Japanese
// ANSI code page (cp932) or UTF-16LE; the file system wants UTF-8. Kept
// apart from tarnix's own codec on purpose: Data shares no code with it.
#include <cstddef>
#include <cstdint>
#include <string>

class TextCodec
{
public:
    // cp932 bytes to UTF-8 (glibc's "CP932": 0x5C stays a backslash, so a
    // trail byte 0x5C inside a character is never mistaken for one). A byte
    // that is not cp932 becomes "?". Returns "" for n == 0.
    static std::string cp932ToUtf8(const unsigned char *p, size_t n);
    // UTF-16LE code units (as read from the archive, little-endian pairs of
    // bytes) to UTF-8; an unpaired surrogate becomes "?".
    static std::string utf16leToUtf8(const unsigned char *p, size_t units);
    // UTF-8 text as written by the two routines above to UTF-16 code units,
    // and the number of such units (for the 260-character path bound).
    static std::u16string utf8ToUtf16(const std::string &utf8);
    static size_t utf16Length(const std::string &utf8);
    // Appends code point cp to out as UTF-8.
    static void appendUtf8(std::string &out, uint32_t cp);
};
