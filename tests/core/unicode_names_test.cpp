// The manifest makes the process code page UTF-8, so the "A" functions carry
// names in any script.

#include "core/handles.h"
#include "core/text_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(Manifest, ProcessCodePageIsUtf8) { EXPECT_EQ(::GetACP(), static_cast<UINT>(CP_UTF8)); }

TEST(Manifest, NonAsciiFileNamesRoundTrip) {
    testsupport::TempDir dir;
    const std::string name = "Grüße-日本.txt";
    {
        core::TextWriter out(dir / name);
        out.WriteLine("hello");
        out.Close();
    }
    WIN32_FIND_DATAA found;
    core::FindHandle find(::FindFirstFileA((dir / "*.txt").c_str(), &found));
    ASSERT_TRUE(find.Valid());
    EXPECT_EQ(std::string(found.cFileName), name);
    EXPECT_FALSE(::FindNextFileA(find.Get(), &found));

    core::TextReader reader(dir / found.cFileName);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "hello");
}

}  // namespace
