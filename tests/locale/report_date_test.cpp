// The report's date line in locales whose day and month names go beyond
// ASCII, and when the system cannot give the date at all.

#include "tracking/reports/report_date.h"
#include "tests/locale/locale_fixtures.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD dayOfWeek, WORD hour, WORD minute) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wDayOfWeek = dayOfWeek;
    time.wHour = hour;
    time.wMinute = minute;
    return time;
}

LCID Locale(WORD language, WORD sublanguage) {
    return MAKELCID(MAKELANGID(language, sublanguage), SORT_DEFAULT);
}

TEST(ReportDate, NamesComeInUtf8AsTheSystemNamesThem) {
    const LCID locales[] = {
        Locale(LANG_FRENCH, SUBLANG_FRENCH),    // décembre, février, août
        Locale(LANG_GERMAN, SUBLANG_GERMAN),    // März
        Locale(LANG_RUSSIAN, SUBLANG_DEFAULT),  // Cyrillic
        Locale(LANG_GREEK, SUBLANG_DEFAULT),    // Greek
    };
    for (LCID locale : locales) {
        for (WORD month = 1; month <= 12; ++month) {
            const SYSTEMTIME time = Date(2026, month, 5, 0, 21, 7);
            const std::string line = tracking::FormatReportDate(time, locale);
            const std::string system = testsupport::SystemDateUtf8(locale, time);
            ASSERT_FALSE(system.empty()) << std::hex << locale;
            EXPECT_TRUE(testsupport::IsValidUtf8(line)) << std::hex << locale << " month " << month;
            EXPECT_EQ(line, system + "  09:07 PM") << std::hex << locale << " month " << month;
        }
    }
    EXPECT_EQ(tracking::FormatReportDate(Date(2026, 12, 5, 6, 21, 7),
                                         Locale(LANG_FRENCH, SUBLANG_FRENCH)),
              "samedi, d\xC3\xA9"
              "cembre 5, 2026  09:07 PM");
}

// A locale the system does not know makes the date call fail: the line keeps
// its shape with English names, the weekday worked out from the date.
TEST(ReportDate, WhenTheSystemCannotGiveTheDateTheLineStillHoldsOne) {
    const LCID unknown = 0x12345678;
    struct Case {
        SYSTEMTIME time;
        const char* line;
    };
    const Case cases[] = {
        {Date(2026, 12, 5, 0, 21, 7), "Saturday, December 5, 2026  09:07 PM"},
        {Date(2000, 2, 29, 0, 0, 5), "Tuesday, February 29, 2000  12:05 AM"},
        {Date(2027, 1, 1, 0, 12, 30), "Friday, January 1, 2027  12:30 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tracking::FormatReportDate(c.time, unknown), c.line);
    }
}

}  // namespace
