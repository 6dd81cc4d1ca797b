#include "installer/lha/FileTime.h"

int64_t FileTime::fromDos(uint32_t dosDateTime)
{
    const unsigned time = dosDateTime & 0xFFFF;
    const unsigned date = dosDateTime >> 16;
    struct tm tm {};
    tm.tm_sec = static_cast<int>((time & 0x1F) * 2);
    tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
    tm.tm_hour = static_cast<int>(time >> 11);
    tm.tm_mday = static_cast<int>(date & 0x1F);
    tm.tm_mon = static_cast<int>(((date >> 5) & 0x0F)) - 1;
    tm.tm_year = static_cast<int>(date >> 9) + 80;
    tm.tm_isdst = -1;
    if (tm.tm_mday == 0 || tm.tm_mon < 0 || tm.tm_mon > 11)
        return 0;
    time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1))
        return 0;
    return kUnixEpoch + static_cast<int64_t>(t) * 10000000LL;
}

int64_t FileTime::fromUnix(uint32_t seconds)
{
    return kUnixEpoch + static_cast<int64_t>(seconds) * 10000000LL;
}

bool FileTime::toTimespec(int64_t ft, struct timespec &out)
{
    if (ft < kUnixEpoch)
        return false;
    const int64_t rel = ft - kUnixEpoch;
    out.tv_sec = static_cast<time_t>(rel / 10000000LL);
    out.tv_nsec = static_cast<long>((rel % 10000000LL) * 100);
    return true;
}

int64_t FileTime::fromTimespec(const struct timespec &ts)
{
    return kUnixEpoch + static_cast<int64_t>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100;
}
