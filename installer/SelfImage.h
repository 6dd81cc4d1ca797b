#pragma once
// Data's own file: an ELF program image, then (appended after linking) the
// configuration block and the archive. The image ends after its section
// header table or its last section, whichever is later.
#include "installer/lha/InputStream.h"

#include <cstdint>
#include <string>

class SelfImage
{
public:
    // The end of the ELF image in in (64- or 32-bit, little-endian); 0 when
    // in does not start with an ELF header or its tables lie outside it.
    static uint64_t imageEnd(InputStream &in);
    // The real path of the running program (through /proc/self/exe); "" when
    // it cannot be read.
    static std::string ownPath();
};
