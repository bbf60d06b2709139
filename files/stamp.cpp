#include "files/stamp.h"

#include <climits>

namespace files {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsPerDay = 86'400;
// Days from 1 January 1601 to 1 January 1970, the epoch of the civil calendar below.
constexpr int64_t kDays1601To1970 = 134'774;

int64_t AsTicks(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

struct CivilDate {
    int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
};

// Proleptic Gregorian date of a day count since 1 January 1970.
CivilDate CivilFromDays(int64_t days) {
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146'097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

}  // namespace

int64_t LocalTimeOffset() {
    FILETIME utc{};
    ::GetSystemTimeAsFileTime(&utc);
    FILETIME local{};
    if (!::FileTimeToLocalFileTime(&utc, &local)) return 0;
    return AsTicks(local) - AsTicks(utc);
}

uint32_t DosDateTime(int64_t localFileTime) {
    if (localFileTime < 0) return kOutOfRangeDosTime;
    const int64_t seconds = localFileTime / kTicksPerSecond;
    const int64_t days = seconds / kSecondsPerDay;
    const unsigned secondOfDay = static_cast<unsigned>(seconds % kSecondsPerDay);
    const CivilDate date = CivilFromDays(days - kDays1601To1970);
    if (date.year < 1980 || date.year > 2107) return kOutOfRangeDosTime;
    const uint32_t dosDate =
        (static_cast<uint32_t>(date.year - 1980) << 9) | (date.month << 5) | date.day;
    const uint32_t dosTime =
        ((secondOfDay / 3600) << 11) | (((secondOfDay / 60) % 60) << 5) | ((secondOfDay % 60) / 2);
    return (dosDate << 16) | dosTime;
}

uint32_t StampValue(const FILETIME& lastWriteUtc, uint32_t sizeLow, int64_t localOffset) {
    const int64_t utc = AsTicks(lastWriteUtc);
    // Times near the end of the FILETIME range would overflow; DOS cannot hold them anyway.
    if (utc < 0 || utc > INT64_MAX - kSecondsPerDay * kTicksPerSecond) {
        return kOutOfRangeDosTime ^ sizeLow;
    }
    return DosDateTime(utc + localOffset) ^ sizeLow;
}

void EncodeStamp(uint32_t value, char out[4]) {
    for (int i = 0; i < 4; ++i) {
        unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
        switch (byte) {
            case 0x00:
            case 0x08:
            case 0x09:
            case 0x0A:
            case 0x0D:
            case 0x1A:
                byte += 0x20;
                break;
            default:
                break;
        }
        out[i] = static_cast<char>(byte);
    }
}

}  // namespace files
