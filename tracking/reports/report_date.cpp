#include "tracking/reports/report_date.h"

#include <cstdio>

namespace tracking {
namespace {

constexpr char kDatePicture[] = "dddd, MMMM d, yyyy";

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// The locale's date, or empty when the system refuses it. LOCALE_USE_CP_ACP:
// the names come in the process code page (UTF-8), like every path in the
// report; without it they come in the locale's own ANSI code page.
std::string LocaleDate(const SYSTEMTIME& local, LCID locale) {
    const DWORD flags = LOCALE_USE_CP_ACP;
    int size = ::GetDateFormatA(locale, flags, &local, kDatePicture, nullptr, 0);
    if (size <= 0) return {};
    std::string date(static_cast<size_t>(size), '\0');
    int length = ::GetDateFormatA(locale, flags, &local, kDatePicture, date.data(), size);
    if (length <= 0) return {};
    date.resize(static_cast<size_t>(length) - 1);  // the closing NUL
    return date;
}

// Day of the week of a Gregorian date, 0 for Sunday.
int Weekday(int year, int month, int day) {
    static constexpr int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) --year;
    return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
}

// The same shape with English names, so the line still holds a date.
std::string FallbackDate(const SYSTEMTIME& local) {
    char text[64];
    if (local.wMonth >= 1 && local.wMonth <= 12) {
        std::snprintf(text, sizeof text, "%s, %s %u, %04u",
                      kWeekdays[Weekday(local.wYear, local.wMonth, local.wDay)],
                      kMonths[local.wMonth - 1], local.wDay, local.wYear);
    } else {
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", local.wYear, local.wMonth, local.wDay);
    }
    return text;
}

}  // namespace

std::string FormatReportDate(const SYSTEMTIME& local, LCID locale) {
    std::string text = LocaleDate(local, locale);
    if (text.empty()) text = FallbackDate(local);
    // The clock part is fixed: two-digit 12-hour clock, literal AM/PM.
    int hour12 = local.wHour % 12 == 0 ? 12 : local.wHour % 12;
    char clock[32];
    std::snprintf(clock, sizeof clock, "  %02d:%02d %s", hour12, local.wMinute,
                  local.wHour < 12 ? "AM" : "PM");
    return text + clock;
}

}  // namespace tracking
