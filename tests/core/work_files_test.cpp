/*
 * Checks that the two folder lookups give a non-empty path ending in a backslash with a known file
 * inside, and that snapshot names are built by appending straight to such a folder.
 */
#include "core/work_files.h"
#include "tests/support/file_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkFiles, ProgramDirIsTheFolderOfTheRunningProgram) {
    std::string dir = core::ProgramDir();
    // back() on an empty string is undefined, so an empty result must end the test here.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    EXPECT_TRUE(testsupport::FileExists(dir + "core_tests.exe"));
}

TEST(WorkFiles, WindowsDirEndsInABackslashAndHoldsWinIni) {
    std::string dir = core::WindowsDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    EXPECT_TRUE(testsupport::FileExists(dir + "win.ini"));
}

TEST(WorkFiles, NamesCarryTheBaseAndThePhaseSuffix) {
    EXPECT_EQ(core::DirectorySnapshotName("C:\\S\\", core::kBeforeSuffix), "C:\\S\\Sentrx$$.$$1");
    EXPECT_EQ(core::DeviceSnapshotName("C:\\S\\", core::kAfterSuffix), "C:\\S\\DEV$$$$$.$$2");
    EXPECT_EQ(core::RegistrySnapshotBaseName("C:\\S\\"), "C:\\S\\REG$$$$$");
}

}  // namespace
