// The stamp of a snapshot entry: DOS date and time of the local write time
// XOR the size, four bytes with the control bytes raised.

#include "files/stamp.h"
#include "tests/files/tree_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int64_t Ticks(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

FILETIME FileTimeOf(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME system{};
    system.wYear = year;
    system.wMonth = month;
    system.wDay = day;
    system.wHour = hour;
    system.wMinute = minute;
    system.wSecond = second;
    FILETIME time{};
    EXPECT_TRUE(::SystemTimeToFileTime(&system, &time));
    return time;
}

TEST(Stamp, DosDateTimeAgreesWithTheSystemConversion) {
    const FILETIME times[] = {
        FileTimeOf(1980, 1, 1, 0, 0, 0),      FileTimeOf(1980, 1, 1, 0, 0, 1),
        FileTimeOf(1997, 6, 15, 10, 30, 20),  FileTimeOf(2000, 2, 29, 23, 59, 59),
        FileTimeOf(2024, 12, 31, 12, 0, 3),   FileTimeOf(2100, 3, 1, 1, 2, 3),
        FileTimeOf(2107, 12, 31, 23, 59, 58),
    };
    for (const FILETIME& time : times) {
        WORD date = 0, clock = 0;
        ASSERT_TRUE(::FileTimeToDosDateTime(&time, &date, &clock));
        EXPECT_EQ(files::DosDateTime(Ticks(time)), (static_cast<uint32_t>(date) << 16) | clock)
            << Ticks(time);
    }
}

TEST(Stamp, TimesTheDosFormatCannotHoldGetOneFixedValue) {
    const FILETIME outside[] = {
        FileTimeOf(1601, 1, 1, 0, 0, 0),
        FileTimeOf(1979, 12, 31, 23, 59, 59),
        FileTimeOf(2108, 1, 1, 0, 0, 0),
        FileTimeOf(30000, 1, 1, 0, 0, 0),
    };
    // (Wine's own conversion does not refuse all of these, so ours is checked alone.)
    for (const FILETIME& time : outside) {
        EXPECT_EQ(files::DosDateTime(Ticks(time)), files::kOutOfRangeDosTime);
    }
    // Beyond the signed range as well, the size still taken in.
    const FILETIME huge{0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(files::StampValue(huge, 7, 0), files::kOutOfRangeDosTime ^ 7);
}

TEST(Stamp, ReadmeExampleGivesItsValue) {
    // README.TXT, 448 bytes, written 15 June 1997 10:30:20 local time.
    const FILETIME written = filetests::UtcOf({1997, 6, 15, 10, 30, 20});
    EXPECT_EQ(files::StampValue(written, 448, files::LocalTimeOffset()), 0x22CF520Au);
}

TEST(Stamp, EncodingRaisesOnlyTheControlBytes) {
    struct Case {
        uint32_t value;
        const char* bytes;
    };
    const Case cases[] = {
        {0x22CF520A, "\x2A\x52\xCF\x22"}, {0x1A0D0908, "\x28\x29\x2D\x3A"},
        {0x0A00FF7F, "\x7F\xFF\x20\x2A"}, {0x0B0C1B07, "\x07\x1B\x0C\x0B"},
        {0x20282A3A, "\x3A\x2A\x28\x20"},
    };
    for (const Case& c : cases) {
        char out[4];
        files::EncodeStamp(c.value, out);
        EXPECT_EQ(std::string(out, 4), std::string(c.bytes, 4)) << std::hex << c.value;
    }
}

}  // namespace
