/*
 * Checks the text helpers on tables of input and expected result: ASCII-only and full upper case,
 * splitting of paths, and wildcard matching. Several tables hold UTF-8 text, so the source must be
 * compiled as such.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiUpper, ChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(core::AsciiUpper("c:\\app\\mysystem.ini"), "C:\\APP\\MYSYSTEM.INI");
    // The bytes of ü and ß lie outside A to Z and stay as they are, which is also why ü and Ü
    // count as different below.
    EXPECT_EQ(core::AsciiUpper("grüße{}"), "GRüßE{}");
    EXPECT_TRUE(core::AsciiEqualNoCase("Sentrx$$.$$1", "SENTRX$$.$$1"));
    EXPECT_FALSE(core::AsciiEqualNoCase("ü", "Ü"));
}

TEST(UpperCase, FollowsTheSystemCaseTableInEveryScript) {
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"c:\\app\\mysystem.ini", "C:\\APP\\MYSYSTEM.INI"},
        {"grüße\\élan", "GRÜßE\\ÉLAN"},  // ß has no one-letter capital: kept
        {"привет\\αβγ", "ПРИВЕТ\\ΑΒΓ"},
        {"istanbul", "ISTANBUL"},  // no language's rules: i is I, never İ
        {"日本語.txt", "日本語.TXT"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::UpperCase(std::string_view(c.text)), c.upper);
    // The overload for wide text must follow the same rules.
    EXPECT_EQ(core::UpperCase(std::wstring_view(L"\u00e9t\u00e9")), L"\u00c9T\u00c9");
}

TEST(PathParts, SplitAtTheLastBackslashOrColon) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The folder keeps its separator, so folder and name joined give the path again. A path that
    // ends in a backslash has an empty name.
    const Case cases[] = {
        {"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\", "WIN.INI"},
        {"c:WIN.INI", "c:", "WIN.INI"},
        {"WIN.INI", "", "WIN.INI"},
        {"c:\\", "c:\\", ""},
        {"\\\\server\\share\\x", "\\\\server\\share\\", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::FolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(core::FileNamePart(c.path), c.name) << c.path;
    }
    EXPECT_EQ(core::WithTrailingBackslash("C:\\WINDOWS"), "C:\\WINDOWS\\");
    // A backslash already there is not doubled.
    EXPECT_EQ(core::WithTrailingBackslash("C:\\WINDOWS\\"), "C:\\WINDOWS\\");
}

}  // namespace

TEST(GlobMatchNoCase, StarsAndQuestionMarksWithinOneName) {
    // "*" also matches nothing, but "?" takes exactly one character. So "?*.*" refuses ".doc": the
    // "?" uses up the only dot. In "{1-2}x" the three stars take "1", "2" and "x".
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "", true},          {"*", "Acme", true},        {"Acme", "ACME", true},
        {"A*e", "Acme", true},    {"A*e", "Acmes", false},    {"?*.*", "Acme.Doc", true},
        {"?*.*", ".doc", false},  {"{*-*}*", "{1-2}x", true}, {"Ser?ices", "SERVICES", true},
        {"Ser?ices", "Serices", false}, {"", "", true},       {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::GlobMatchNoCase(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}
