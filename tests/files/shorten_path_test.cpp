// The display form of a path on the status page.

#include "files/shorten_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortenPath, Cases) {
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"c:", "c:"},
        {"c:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ", "c:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ"},  // 29: whole
        {"c:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ1", "c:..\\ABCDEFGHIJKLMNOPQRSTUV..."},
        {"c:\\PROGRAM FILES\\MICROSOFT OFFICE\\VBA", "c:\\PROGRAM FILES\\..\\VBA"},
        {"c:\\VERYLONGFOLDERNAME\\FILENAME.EXT", "c:..\\FILENAME.EXT"},
        {"c:\\WINDOWS\\SYSTEM\\FILENAME.EXT", "c:\\WINDOWS\\..\\FILENAME.EXT"},
        {"c:\\Program Files\\Common Files\\System\\ado\\msado15.dll",
         "c:\\Program Files\\..\\msado15..."},
        {"D:\\DATA\\PROJECTS\\2024\\REPORTS\\Q1", "D:\\DATA\\PROJECTS\\2024\\..\\Q1"},
        // A trailing backslash: the last part is empty.
        {"c:\\ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX\\", "c:\\ONE\\TWO\\THREE\\FOUR\\FIVE\\..\\"},
        // No folder part that can be dropped: ends all the same.
        {"xyzw:ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", "\\..\\ABCDEFGHIJKLMNOPQRSTUVW..."},
    };
    for (const Case& c : cases) {
        const std::string shown = files::ShortenPath(c.path);
        EXPECT_EQ(shown, c.shown) << c.path;
        EXPECT_LE(shown.size(), files::kShortPathLength) << c.path;
    }
}

TEST(ShortenPath, NeverCutsAUtf8CharacterInTwo) {
    std::string e20, e10;
    for (int i = 0; i < 20; ++i) e20 += "\xC3\xA9";  // é, two bytes
    for (int i = 0; i < 10; ++i) e10 += "\xC3\xA9";
    // "c:..\\x" is 6 bytes, so byte 27 would be the second half of an é.
    EXPECT_EQ(files::ShortenPath("c:\\x" + e20), "c:..\\x" + e10 + "...");
}

}  // namespace
