/*
 * Supplies pairs of file size and time that collide under the stamp OldStampValue computes. The
 * times are offsets from one fixed local minute, so their DOS fields are known and a collision can
 * be worked out by hand.
 */
#include "tests/support/stamp_edits.h"

#include <windows.h>

namespace testsupport {
namespace {

// A FILETIME counts units of 100 ns, 10,000 to the millisecond.
constexpr uint64_t kTicksPerMs = 10'000;

// UTC ticks of 15 June 2026, 10:30 and `ms` milliseconds, local time.
uint64_t LocalHalfPastTen(uint64_t ms) {
    SYSTEMTIME local{};
    local.wYear = 2026;
    local.wMonth = 6;
    local.wDay = 15;
    local.wHour = 10;
    local.wMinute = 30;
    FILETIME localTime{};
    ::SystemTimeToFileTime(&local, &localTime);
    FILETIME utc{};
    ::LocalFileTimeToFileTime(&localTime, &utc);
    return ((static_cast<uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime) +
           ms * kTicksPerMs;
}

}  // namespace

std::vector<StampEdit> EditsTheOldStampMissed() {
    const auto at = LocalHalfPastTen;
    // In the second edit the seconds field goes from 10 to 11 and the size from 448 to 449: both
    // flip bit 0, and the XOR cancels them. In the fourth, minute 30 to 31 and size 64 to 96 both
    // flip bit 5.
    return {
        {"rewritten with the same size within two seconds", 100, 100, at(20'000), at(21'500)},
        {"one byte longer, two seconds later", 448, 449, at(20'000), at(22'000)},
        {"16 bytes longer, 32 seconds later", 256, 272, at(0), at(32'000)},
        {"32 bytes longer, a minute later", 64, 96, at(0), at(60'000)},
        {"the same size, a tenth of a second later", 5000, 5000, at(40'000), at(40'100)},
    };
}

uint32_t OldStampValue(uint64_t timeUtc, uint64_t size) {
    const FILETIME utc{static_cast<DWORD>(timeUtc), static_cast<DWORD>(timeUtc >> 32)};
    FILETIME local{};
    ::FileTimeToLocalFileTime(&utc, &local);
    WORD date = 0, time = 0;
    ::FileTimeToDosDateTime(&local, &date, &time);
    return ((static_cast<uint32_t>(date) << 16) | time) ^ static_cast<uint32_t>(size);
}

}  // namespace testsupport
