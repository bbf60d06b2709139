/*
 * Pairs a local clock reading with the machine's present offset from UTC, and formats such a pair
 * as ISO 8601 text. The offset is found by converting the present UTC time to local time and
 * rounding the difference to minutes.
 */
#include "tracking/reports/report_time.h"

#include <cstdio>
#include <cstdlib>

namespace tracking {
namespace {

// Joins the two 32-bit halves into one count of 100-nanosecond ticks.
int64_t Ticks(const FILETIME& time) {
    return (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

ReportTime ReportTimeOf(const SYSTEMTIME& local) {
    FILETIME utc;
    FILETIME localNow;
    ::GetSystemTimeAsFileTime(&utc);
    ::FileTimeToLocalFileTime(&utc, &localNow);
    // 60 seconds of 10,000,000 ticks each.
    constexpr int64_t kTicksPerMinute = 600'000'000;
    // Half a minute is added away from zero because integer division truncates towards zero. One
    // hour ahead is 36,000,000,000 ticks; with 300,000,000 added, the division gives 60. Five
    // hours behind gives -300 in the same way.
    const int64_t difference = Ticks(localNow) - Ticks(utc);
    // Offsets are whole minutes; the two readings may straddle a tick.
    const int64_t minutes =
        (difference + (difference < 0 ? -1 : 1) * kTicksPerMinute / 2) / kTicksPerMinute;
    return {local, static_cast<int>(minutes)};
}

std::string Iso8601(const ReportTime& time) {
    const SYSTEMTIME& t = time.local;
    // The sign is printed separately, so hours and minutes come from the absolute value: -330
    // becomes "-05:30".
    const int offset = std::abs(time.utcOffsetMinutes);
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02d:%02d", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, time.utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

}  // namespace tracking
