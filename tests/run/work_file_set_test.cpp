#include "tracking/model/work_file_set.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/model/report_name.h"
#include "tracking/model/run_description.h"
#include "tracking/model/work_file_cleanup.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkFileSet, UsualNamesForEachPhase) {
    tracking::WorkFileSet set = tracking::MakeWorkFileSet(
        "C:\\S\\", {"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI", "C:\\APP\\MYAPP"});
    EXPECT_EQ(set.directory[tracking::kBefore], "C:\\S\\Sentrx$$.$$1");
    EXPECT_EQ(set.directory[tracking::kAfter], "C:\\S\\Sentrx$$.$$2");
    EXPECT_EQ(set.registryBase, "C:\\S\\REG$$$$$");
    EXPECT_EQ(set.registry[tracking::kAfter], "C:\\S\\REG$$$$$.$$2");
    // ASSERT rather than EXPECT, because the lines below index up to ini[2] and would read past
    // the end of a shorter vector.
    ASSERT_EQ(set.ini.size(), 3u);
    EXPECT_EQ(set.ini[0].snapshot[tracking::kBefore], "C:\\S\\WIN.$$1");
    EXPECT_FALSE(set.ini[0].tracksDevices);
    EXPECT_EQ(set.ini[1].snapshot[tracking::kAfter], "C:\\S\\SYSTEM.$$2");
    EXPECT_TRUE(set.ini[1].tracksDevices);
    EXPECT_EQ(set.ini[1].devices[tracking::kBefore], "C:\\S\\DEV$$$$$.$$1");
    // A path without an extension gets the phase suffix appended, where WIN.INI has its .INI
    // replaced.
    EXPECT_EQ(set.ini[2].snapshot[tracking::kBefore], "C:\\S\\MYAPP.$$1");
}

TEST(WorkFileSet, ItemsSharingAFileNameGetTheirOwnWorkFiles) {
    // Clashes are judged without extension and case: APP.INI, app.ini and APP.CFG all come down to
    // APP, so the later two get ~2 and ~3 but keep their own spelling. The last item clashes with
    // the registry base name instead of another INI item.
    tracking::WorkFileSet set = tracking::MakeWorkFileSet(
        "C:\\S\\", {"C:\\A\\APP.INI", "C:\\B\\app.ini", "C:\\C\\APP.CFG", "C:\\A\\SYSTEM.INI",
                    "C:\\B\\MYSYSTEM.INI", "C:\\D\\REG$$$$$.INI"});
    EXPECT_EQ(set.ini[0].snapshot[tracking::kBefore], "C:\\S\\APP.$$1");
    EXPECT_EQ(set.ini[1].snapshot[tracking::kBefore], "C:\\S\\app~2.$$1");
    EXPECT_EQ(set.ini[2].snapshot[tracking::kAfter], "C:\\S\\APP~3.$$2");
    EXPECT_EQ(set.ini[3].devices[tracking::kBefore], "C:\\S\\DEV$$$$$.$$1");
    EXPECT_EQ(set.ini[4].devices[tracking::kBefore], "C:\\S\\DEV$$$$$~2.$$1");
    EXPECT_EQ(set.ini[5].snapshot[tracking::kBefore], "C:\\S\\REG$$$$$~2.$$1");
}

TEST(DropWorkFiles, RemovesTheFirstEntryOfEachWorkFileOnly) {
    tracking::WorkFileSet set = tracking::MakeWorkFileSet("C:\\S\\", {"C:\\W\\SYSTEM.INI"});
    // The first and third entries differ only in case. The earlier one goes and the later one
    // stays, while the C:\T entry stays because its folder differs.
    core::ResultList list{"c:\\s\\sentrx$$.$$1", "C:\\S\\other.txt",    "C:\\S\\SENTRX$$.$$1",
                          "C:\\S\\DEV$$$$$.$$2", "C:\\S\\REG$$$$$.$$1", "C:\\S\\SYSTEM.$$2",
                          "C:\\T\\SYSTEM.$$2"};
    tracking::DropWorkFiles(list, set);
    EXPECT_EQ(list,
              (core::ResultList{"C:\\S\\other.txt", "C:\\S\\SENTRX$$.$$1", "C:\\T\\SYSTEM.$$2"}));
}

// The device snapshots are work files of every run, SYSTEM.INI watched or not.
TEST(DropWorkFiles, DeviceSnapshotsGoEvenWithoutASystemIniItem) {
    for (const std::vector<std::string>& iniFiles :
         {std::vector<std::string>{}, std::vector<std::string>{"C:\\W\\WIN.INI"}}) {
        tracking::WorkFileSet set = tracking::MakeWorkFileSet("C:\\S\\", iniFiles);
        core::ResultList list{"C:\\S\\DEV$$$$$.$$1", "C:\\S\\kept.txt", "c:\\s\\dev$$$$$.$$2"};
        tracking::DropWorkFiles(list, set);
        EXPECT_EQ(list, (core::ResultList{"C:\\S\\kept.txt"}));
    }
}

TEST(DeleteWorkFiles, DeletesTheDeviceSnapshotsWithoutASystemIniItem) {
    testsupport::TempDir dir;
    tracking::WorkFileSet set = tracking::MakeWorkFileSet(dir.Path() + "\\", {dir / "APP.INI"});
    // Only some of the set's files are created, so deletion also has to get past names that are
    // absent, such as APP.$$2.
    for (const char* name : {"DEV$$$$$.$$1", "DEV$$$$$.$$2", "APP.$$1", "Sentrx$$.$$2"})
        testsupport::WriteFileBytes(dir / name, "");
    // Has a work-file extension but is not in the set, so deleting by pattern would fail here.
    testsupport::WriteFileBytes(dir / "other.$$1", "");
    tracking::DeleteWorkFiles(set);
    for (const char* name : {"DEV$$$$$.$$1", "DEV$$$$$.$$2", "APP.$$1", "Sentrx$$.$$2"})
        EXPECT_FALSE(testsupport::FileExists(dir / name)) << name;
    EXPECT_TRUE(testsupport::FileExists(dir / "other.$$1"));
}

TEST(ReportName, FirstFreeNumberedNameInTheFolder) {
    testsupport::TempDir dir;
    std::string folder = dir.Path() + "\\";
    EXPECT_EQ(tracking::NextFreeReportName(folder), folder + "0000.RPT");
    testsupport::WriteFileBytes(folder + "0000.RPT", "");
    testsupport::WriteFileBytes(folder + "0001.RPT", "");
    // Leaves a gap at 0002, which tells the lowest free number from one past the highest, 0004.
    testsupport::WriteFileBytes(folder + "0003.RPT", "");
    EXPECT_EQ(tracking::NextFreeReportName(folder), folder + "0002.RPT");
}

TEST(ExeTypeCodes, OnlyOneToThreeAreDos) {
    // 0 and 4 sit right beside the accepted range and catch an off-by-one at either end.
    for (int32_t code : {-3, -2, -1, 0, 4, 5, 6})
        EXPECT_FALSE(tracking::IsDosExeType(code)) << code;
    for (int32_t code : {1, 2, 3}) EXPECT_TRUE(tracking::IsDosExeType(code)) << code;
}

}  // namespace
