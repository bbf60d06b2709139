#include "core/report_name.h"
#include "core/run.h"
#include "core/work_file_set.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkFileSet, UsualNamesForEachPhase) {
    core::WorkFileSet set = core::MakeWorkFileSet(
        "C:\\S\\", {"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI", "C:\\APP\\MYAPP"});
    EXPECT_EQ(set.directory[core::kBefore], "C:\\S\\Sentrx$$.$$1");
    EXPECT_EQ(set.directory[core::kAfter], "C:\\S\\Sentrx$$.$$2");
    EXPECT_EQ(set.registryBase, "C:\\S\\REG$$$$$");
    EXPECT_EQ(set.registry[core::kAfter], "C:\\S\\REG$$$$$.$$2");
    ASSERT_EQ(set.ini.size(), 3u);
    EXPECT_EQ(set.ini[0].snapshot[core::kBefore], "C:\\S\\WIN.$$1");
    EXPECT_FALSE(set.ini[0].tracksDevices);
    EXPECT_EQ(set.ini[1].snapshot[core::kAfter], "C:\\S\\SYSTEM.$$2");
    EXPECT_TRUE(set.ini[1].tracksDevices);
    EXPECT_EQ(set.ini[1].devices[core::kBefore], "C:\\S\\DEV$$$$$.$$1");
    EXPECT_EQ(set.ini[2].snapshot[core::kBefore], "C:\\S\\MYAPP.$$1");
}

TEST(WorkFileSet, ItemsSharingAFileNameGetTheirOwnWorkFiles) {
    core::WorkFileSet set = core::MakeWorkFileSet(
        "C:\\S\\", {"C:\\A\\APP.INI", "C:\\B\\app.ini", "C:\\C\\APP.CFG", "C:\\A\\SYSTEM.INI",
                    "C:\\B\\MYSYSTEM.INI", "C:\\D\\REG$$$$$.INI"});
    EXPECT_EQ(set.ini[0].snapshot[core::kBefore], "C:\\S\\APP.$$1");
    EXPECT_EQ(set.ini[1].snapshot[core::kBefore], "C:\\S\\app~2.$$1");
    EXPECT_EQ(set.ini[2].snapshot[core::kAfter], "C:\\S\\APP~3.$$2");
    EXPECT_EQ(set.ini[3].devices[core::kBefore], "C:\\S\\DEV$$$$$.$$1");
    EXPECT_EQ(set.ini[4].devices[core::kBefore], "C:\\S\\DEV$$$$$~2.$$1");
    EXPECT_EQ(set.ini[5].snapshot[core::kBefore], "C:\\S\\REG$$$$$~2.$$1");
}

TEST(DropWorkFiles, RemovesTheFirstEntryOfEachWorkFileOnly) {
    core::WorkFileSet set = core::MakeWorkFileSet("C:\\S\\", {"C:\\W\\SYSTEM.INI"});
    core::ResultList list{"c:\\s\\sentrx$$.$$1", "C:\\S\\other.txt", "C:\\S\\SENTRX$$.$$1",
                          "C:\\S\\DEV$$$$$.$$2", "C:\\S\\REG$$$$$.$$1", "C:\\S\\SYSTEM.$$2",
                          "C:\\T\\SYSTEM.$$2"};
    core::DropWorkFiles(list, set);
    EXPECT_EQ(list, (core::ResultList{"C:\\S\\other.txt", "C:\\S\\SENTRX$$.$$1", "C:\\T\\SYSTEM.$$2"}));
}

TEST(ReportName, FirstFreeNumberedNameInTheFolder) {
    testsupport::TempDir dir;
    std::string folder = dir.Path() + "\\";
    EXPECT_EQ(core::NextFreeReportName(folder), folder + "0000.RPT");
    testsupport::WriteFileBytes(folder + "0000.RPT", "");
    testsupport::WriteFileBytes(folder + "0001.RPT", "");
    testsupport::WriteFileBytes(folder + "0003.RPT", "");
    EXPECT_EQ(core::NextFreeReportName(folder), folder + "0002.RPT");
}

TEST(ExeTypeCodes, OnlyOneToThreeAreDos) {
    for (int32_t code : {-3, -2, -1, 0, 4, 5, 6}) EXPECT_FALSE(core::IsDosExeType(code)) << code;
    for (int32_t code : {1, 2, 3}) EXPECT_TRUE(core::IsDosExeType(code)) << code;
}

}  // namespace
