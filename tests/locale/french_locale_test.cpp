// The report header under a French user locale, whose month names carry
// accents. The test runner starts this program in that locale (under Wine,
// with LC_ALL=fr_FR.UTF-8 on the Linux side).

#include "tests/locale/locale_fixtures.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/reports/report_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(FrenchUserLocale, HeaderDateIsUtf8WithTheSystemsNames) {
    ASSERT_EQ(PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())), LANG_FRENCH)
        << "start this test under a French user locale";
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 5;
    time.wDayOfWeek = 6;
    time.wHour = 21;
    time.wMinute = 7;

    testsupport::TempDir dir;
    tracking::RunDescription run;
    run.description = "Acme 2.0";
    run.localClock = [&] { return time; };
    {
        core::TextWriter out(dir / "header.txt");
        tracking::WriteReportHeader(out, run);
        out.Close();
    }
    const std::string bytes = testsupport::ReadFileBytes(dir / "header.txt");
    EXPECT_TRUE(testsupport::IsValidUtf8(bytes));
    const std::vector<std::string> lines = testsupport::SplitCrLfLines(bytes);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], testsupport::SystemDateUtf8(LOCALE_USER_DEFAULT, time) + "  09:07 PM");
    EXPECT_EQ(lines[2],
              "samedi, d\xC3\xA9"
              "cembre 5, 2026  09:07 PM");
}

}  // namespace
