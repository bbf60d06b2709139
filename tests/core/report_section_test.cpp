/*
 * Writes sections to a temporary file and compares its bytes, to fix the exact layout of heading,
 * count, entries and closing blank line.
 */
#include "core/report_section.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

std::string Section(const core::ResultList& list, std::string_view heading) {
    testsupport::TempDir dir;
    std::string path = dir / "section.txt";
    {
        // The inner block ends the writer's life before the file is read back.
        core::TextWriter out(path);
        core::WriteSection(out, list, heading);
        out.Close();
    }
    return testsupport::ReadFileBytes(path);
}

TEST(WriteSection, PrintsHeadingWithCountEntriesAndABlankLine) {
    // An empty list writes nothing, not even the heading with a count of 0.
    EXPECT_EQ(Section({}, "FILES CHANGED: "), "");
    EXPECT_EQ(Section({"c:\\a.txt"}, "FILES CHANGED: "), "FILES CHANGED: (1)\r\nc:\\a.txt\r\n\r\n");
    // A percent sign in a heading is printed as it stands; counts have no padding.
    core::ResultList twelve(12, "x");
    std::string expected = "KEYS ADDED TO c:\\100%s.ini: (12)\r\n";
    for (int i = 0; i < 12; ++i) expected += "x\r\n";
    EXPECT_EQ(Section(twelve, "KEYS ADDED TO c:\\100%s.ini: "), expected + "\r\n");
}

}  // namespace
