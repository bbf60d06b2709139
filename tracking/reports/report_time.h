#pragma once
// The moment a report is written, for every report of the run.

#include <windows.h>

#include <string>

namespace tracking {

struct ReportTime {
    SYSTEMTIME local{};
    int utcOffsetMinutes = 0;  // local time minus UTC
};

// The local time given, with the machine's present offset from UTC.
ReportTime ReportTimeOf(const SYSTEMTIME& local);

// ISO 8601 with the offset: "2026-12-15T13:18:42+01:00".
std::string Iso8601(const ReportTime& time);

}  // namespace tracking
