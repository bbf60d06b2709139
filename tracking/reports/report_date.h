#pragma once
// The report header's date line.

#include <windows.h>

#include <string>

namespace tracking {

// "dddd, mmmm d, yyyy  hh:mm AM/PM": the weekday and month names of `locale`
// in the process code page, then a fixed 12-hour clock. When the system
// cannot format the date, the same shape with English names.
std::string FormatReportDate(const SYSTEMTIME& local, LCID locale = LOCALE_USER_DEFAULT);

}  // namespace tracking
