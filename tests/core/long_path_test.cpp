// The long form of paths, and the core file helpers on paths the 8-bit
// calls cannot reach.

#include "core/long_path.h"
#include "core/file_exists.h"
#include "core/text_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(LongPath, AbsolutePathsGetThePrefixAndKeepTheirNames) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"C:\\a\\b", L"\\\\?\\C:\\a\\b"},
        {"c:\\", L"\\\\?\\c:\\"},
        {"C:/a//b/", L"\\\\?\\C:\\a\\b"},
        {"C:\\a\\.\\b\\..\\c", L"\\\\?\\C:\\a\\c"},
        {"C:\\..\\a", L"\\\\?\\C:\\a"},
        {"C:\\dup.\\blank \\x.", L"\\\\?\\C:\\dup.\\blank \\x."},
        {"\\\\server\\share\\dir", L"\\\\?\\UNC\\server\\share\\dir"},
        {"\\\\server\\share\\..\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {"\\\\?\\C:\\as\\..\\given", L"\\\\?\\C:\\as\\..\\given"},
        {"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
        {"", L""},
        {"C:\\Gr\xC3\xBC\xC3\x9F"
         "e\\\xE6\x97\xA5\xE6\x9C\xAC",
         L"\\\\?\\C:\\Gr\u00FC\u00DFe\\\u65E5\u672C"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(core::LongPath(path), expected) << path;
    }
}

TEST(LongPath, RelativePathsStartFromTheCurrentFolder) {
    testsupport::TempDir dir;
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end. Windows also will not remove a folder that is some process's current one.
    char saved[MAX_PATH];
    ASSERT_NE(::GetCurrentDirectoryA(MAX_PATH, saved), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryA(dir.Path().c_str()));
    const std::wstring here = core::LongPath(dir.Path());
    // The first two characters, such as "C:". "C:x" without a backslash means x in the current
    // folder of that drive, while "\x" starts at the drive's root.
    const std::string drive = dir.Path().substr(0, 2);
    const std::pair<std::string, std::wstring> cases[] = {
        {"abc", here + L"\\abc"},
        {"abc\\dup.", here + L"\\abc\\dup."},  // the system's own rule would drop the dot
        {".", here},
        {"..\\x", here.substr(0, here.rfind(L'\\')) + L"\\x"},
        {"\\x", L"\\\\?\\" + core::Wide(drive) + L"\\x"},
        {drive + "x", here + L"\\x"},
    };
    // A mismatch does not leave the function here, so the old folder is still restored.
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(core::LongPath(path), expected) << path;
    }
    ::SetCurrentDirectoryA(saved);
}

TEST(LongPath, NarrowAndWideRoundTrip) {
    // The literal is split before the "e" because e is a hex digit and would be read as part of
    // the escape before it. The text holds characters of one to four UTF-8 bytes; the last becomes
    // two UTF-16 units.
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xD0\xB4 \xCF\x89 \xE6\x97\xA5 \xF0\x9F\x98\x80";
    EXPECT_EQ(core::Wide(text), L"Gr\u00FC\u00DFe \u0434 \u03C9 \u65E5 \U0001F600");
    EXPECT_EQ(core::Narrow(core::Wide(text)), text);
    std::string appended = "x";
    core::AppendNarrow(appended, L"\u00FC");
    EXPECT_EQ(appended, "x\xC3\xBC");
}

// A work file or report deep in a tree, and beside a folder that differs only
// by a dot at its end.
TEST(LongPath, TextFilesAndTheExistenceCheckReachEveryPath) {
    testsupport::TempDir dir;
    std::string deep = dir.Path();
    // CreateDirectoryW makes one level at a time, so each pass adds 61 characters and creates that
    // folder before going deeper. The result is far beyond the usual limit of 260.
    while (deep.size() < 1000) {
        deep += "\\" + std::string(60, 'n');
        ASSERT_TRUE(::CreateDirectoryW(core::LongPath(deep).c_str(), nullptr)) << deep.size();
    }
    ASSERT_TRUE(::CreateDirectoryW(core::LongPath(dir / "dir").c_str(), nullptr));
    // Without the prefix Windows drops the dot at the end, and this name would mean the folder
    // made just before.
    ASSERT_TRUE(::CreateDirectoryW(core::LongPath(dir / "dir.").c_str(), nullptr));
    for (const std::string& path : {deep + "\\report.rpt", dir / "dir.\\report.rpt"}) {
        EXPECT_FALSE(core::IsExistingFile(path));
        core::TextWriter out(path);
        out.WriteLine("line");
        out.Close();
        EXPECT_TRUE(core::IsExistingFile(path)) << path;
        core::TextReader in(path);
        std::string line;
        ASSERT_TRUE(in.ReadLine(line)) << path;
        EXPECT_EQ(line, "line");
    }
    // The report written to "dir." must not have ended up in "dir".
    EXPECT_FALSE(core::IsExistingFile(dir / "dir\\report.rpt"));
    EXPECT_FALSE(core::IsExistingFile(deep));  // a folder is not a file
}

}  // namespace
