/*
 * Puts files and folders with chosen write times on disk and composes the snapshot lines a test
 * compares against. MakeFile and MakeFolder create the item first and set its time last through
 * SetWriteTime, which gets the UTC value from UtcOf. An ASSERT that fails in these helpers leaves
 * just the helper, so the calling test is marked failed but runs on.
 */
#include "tests/files/tree_fixture.h"

#include "core/handles.h"
#include "core/long_path.h"
#include "tests/support/file_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace filetests {

FILETIME UtcOf(LocalTime local) {
    // Zeroing keeps the milliseconds at 0; the day of the week is ignored by the conversion.
    SYSTEMTIME system{};
    system.wYear = local.year;
    system.wMonth = local.month;
    system.wDay = local.day;
    system.wHour = local.hour;
    system.wMinute = local.minute;
    system.wSecond = local.second;
    FILETIME localTime{}, utc{};
    EXPECT_TRUE(::SystemTimeToFileTime(&system, &localTime));
    EXPECT_TRUE(::LocalFileTimeToFileTime(&localTime, &utc));
    return utc;
}

void SetWriteTime(const std::string& path, LocalTime time) {
    const FILETIME utc = UtcOf(time);
    // Backup semantics are what let CreateFileW open a folder as well as a file.
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    ASSERT_TRUE(file.Valid()) << "cannot open " << path;
    // Sets creation and last-write time; the null leaves the last-access time alone.
    ASSERT_TRUE(::SetFileTime(file.Get(), &utc, nullptr, &utc));
}

void MakeFile(const std::string& path, size_t size, LocalTime time) {
    testsupport::WriteFileBytes(path, std::string(size, 'x'));
    SetWriteTime(path, time);
}

void MakeFolder(const std::string& path, LocalTime time) {
    if (!::CreateDirectoryW(core::LongPath(path).c_str(), nullptr)) {
        // An existing folder is fine: a second call just resets its time.
        ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << path;
    }
    SetWriteTime(path, time);
}

std::string Entry(char level, std::string_view stamp, std::string_view name) {
    EXPECT_EQ(stamp.size(), 4u);
    // Entry('1', "abcd", "x") gives the eight bytes 1abcdx CR LF.
    return std::string(1, level) + std::string(stamp) + std::string(name) + "\r\n";
}

std::string Root(std::string_view root) {
    return "0" + std::string(root) + "\r\n";
}

FILETIME OneSecondAgo() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
    // File times count 100 ns ticks, so this is one second; the 64-bit subtraction borrows across
    // the two halves.
    ticks.QuadPart -= 10'000'000;
    return {ticks.LowPart, ticks.HighPart};
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace filetests
