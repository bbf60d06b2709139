// The platform description line and the version key.

#include "tracking/platform/platform.h"
#include "core/handles.h"
#include "tracking/platform/exe_type.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(PlatformDescription, FormatsNameAndTwoDigitMinorVersion) {
    struct Case {
        unsigned long platformId, major, minor;
        const char* expected;
    };
    // The minor version is padded to at least two digits and never cut: 0 becomes "00", 1 becomes
    // "01", and 123 stays as it is. Ids 0 and 3, on either side of the two known platforms, keep
    // their version but get the name UNKNOWN.
    const Case cases[] = {
        {1, 4, 0, "Windows 95, version 4.00"},    {1, 4, 10, "Windows 95, version 4.10"},
        {2, 3, 51, "Windows NT, version 3.51"},   {2, 10, 0, "Windows NT, version 10.00"},
        {2, 6, 123, "Windows NT, version 6.123"}, {0, 3, 1, "UNKNOWN, version 3.01"},
        {3, 5, 7, "UNKNOWN, version 5.07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tracking::PlatformDescription(c.platformId, c.major, c.minor), c.expected);
    }
}

TEST(VersionKeyPath, ByPlatform) {
    EXPECT_EQ(tracking::VersionKeyPath(1), "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    EXPECT_EQ(tracking::VersionKeyPath(2), "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    EXPECT_EQ(tracking::VersionKeyPath(0), "");
    EXPECT_EQ(tracking::VersionKeyPath(3), "");
}

TEST(PlatformDescription, RunningSystemIsWindowsNtWithItsVersionKey) {
    const tracking::PlatformVersion& version = tracking::CurrentPlatformVersion();
    // This has to stop the test on a mismatch: an unknown platform has an empty key path, and
    // substr(1) on an empty string throws.
    ASSERT_EQ(tracking::PlatformId(), tracking::kPlatformNt);
    // Only a lower bound, as the version depends on the system running the test.
    EXPECT_GE(version.major, 6u);
    EXPECT_EQ(tracking::PlatformDescription(),
              tracking::PlatformDescription(tracking::kPlatformNt, version.major, version.minor));
    // The key exists below HKEY_LOCAL_MACHINE (the path starts at the root).
    core::RegKey key;
    // RegOpenKeyExA takes a subkey without a leading backslash, so the first character is dropped.
    EXPECT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, tracking::VersionKeyPath().substr(1).c_str(), 0,
                              KEY_READ, key.Receive()),
              ERROR_SUCCESS);
}

}  // namespace
