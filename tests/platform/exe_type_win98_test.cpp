// Runs only with Wine's Windows version for this program set to "win98" (the
// platform tests set it before they start this program): the Windows 95 family
// path of the install program check.

#include "tests/platform/exe_fixtures.h"
#include "tracking/platform/exe_type.h"
#include "tracking/platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(Win98Platform, VersionQueryReportsTheWindows95Family) {
    const tracking::PlatformVersion& version = tracking::CurrentPlatformVersion();
    EXPECT_EQ(version.platformId, tracking::kPlatformWindows);
    EXPECT_EQ(tracking::PlatformId(), tracking::kPlatformWindows);
    EXPECT_EQ(version.major, 4u);
    EXPECT_EQ(version.minor, 10u);
    EXPECT_EQ(tracking::PlatformDescription(), "Windows 95, version 4.10");
    EXPECT_EQ(tracking::VersionKeyPath(), "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
}

TEST(Win98Platform, RealFilesThroughTheShellQuery) {
    ASSERT_EQ(tracking::PlatformId(), tracking::kPlatformWindows);
    testsupport::ExeFixtures fixtures;
    testsupport::ExpectExeTypes(fixtures, tracking::PlatformId(),
                                {
                                    {"win64.exe", 5},
                                    // Wine's shell gives batch files no executable
                                    // type, so they fall to the extension test.
                                    {"install.bat", -2},
                                    {"setup.inf", 6},
                                    {"readme.txt", -2},
                                    {"dosprog.exe", 1},
                                    {"dosprog.com", 2},
                                    {"missing.exe", -1},
                                    {"SETUP.EXE", -4},  // a folder says so on every platform
                                    {"APPS.V2\\SETUP", -2},
                                });
}

}  // namespace
