// The disk block of the report, in both tracking modes.

#include "files/disk_report.h"
#include "core/text_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Mode 1 prints added, deleted and changed blocks in that order and leaves out an empty one; mode
// 0 prints the first list under a single heading. The number in brackets is the length of the
// list, and an empty line closes each block.
TEST(DiskBlock, Cases) {
    struct Case {
        const char* what;
        int mode;
        Lines list1, list2, list3;
        Lines expected;
    };
    const Case cases[] = {
        {"nothing, disk contents", 1, {}, {}, {}, {"NO CHANGES IN TRACKED DISKS", ""}},
        {"nothing, file time", 0, {}, {}, {}, {"NO CHANGES IN TRACKED DISKS", ""}},
        {"file time",
         0,
         {"c:\\A", "c:\\A\\B"},
         {},
         {},
         {"FILES AND DIRECTORIES ADDED OR CHANGED: (2)", "c:\\A", "c:\\A\\B", ""}},
        {"disk contents, all three",
         1,
         {"c:\\N"},
         {"c:\\D1", "c:\\D2"},
         {"c:\\C"},
         {"FILES AND DIRECTORIES ADDED: (1)", "c:\\N", "", "FILES AND DIRECTORIES DELETED: (2)",
          "c:\\D1", "c:\\D2", "", "FILES CHANGED: (1)", "c:\\C", ""}},
        {"disk contents, changed only", 1, {}, {}, {"c:\\C"}, {"FILES CHANGED: (1)", "c:\\C", ""}},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        {
            // The same path serves all rows, so the writer has to start the file afresh. Its scope
            // ends before the file is read back.
            core::TextWriter out(dir / "report.rpt");
            files::WriteDiskBlock(out, c.mode, c.list1, c.list2, c.list3);
            out.Close();
        }
        // Comparing raw bytes also checks the CR LF line ends.
        EXPECT_EQ(testsupport::ReadFileBytes(dir / "report.rpt"),
                  testsupport::JoinCrLfLines(c.expected))
            << c.what;
    }
}

}  // namespace
