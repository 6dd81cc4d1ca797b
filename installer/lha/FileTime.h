#pragma once
// Time conversions of the archive reader and the worker. Windows file times
// (100 ns steps since 1601-01-01 UTC) are the common currency, as in the
// entry record.
#include <cstdint>
#include <ctime>

class FileTime
{
public:
    // MS-DOS date (high 16 bits) and time (low 16 bits), read as local time
    // under the process time zone. Returns 0 for a date that does not exist.
    static int64_t fromDos(uint32_t dosDateTime);
    // Seconds since 1970-01-01 UTC, read as unsigned.
    static int64_t fromUnix(uint32_t seconds);
    // Back to a timespec for the file system; false when ft is 0 (no time)
    // or lies before 1970.
    static bool toTimespec(int64_t ft, struct timespec &out);
    // A timespec (from stat) as a Windows file time.
    static int64_t fromTimespec(const struct timespec &ts);

    static constexpr int64_t kUnixEpoch = 116444736000000000LL; // 1970-01-01 as a file time
};
