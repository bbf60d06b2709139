// Classification of real files as the running platform (Windows NT) sees them,
// and the platform's version facts.

#include "tracking/platform/exe_type.h"
#include "core/handles.h"
#include "tests/platform/exe_fixtures.h"
#include "tests/support/console_run.h"
#include "tracking/platform/platform.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using testsupport::ExeFixtures;

// Neither platform id may change these answers, so the loop asks for both and expects one value.
// Only the last name has a full three-letter extension, and it is the only one reported as missing
// (-1). "SETUP.EX" and "C:\SETUP." count as incomplete names (-3) although both contain a dot, and
// an empty name gives 0.
TEST(GetExeType, NamesThatAreNotCheckedOnDisk) {
    struct Case {
        const char* name;
        tracking::ExeType expected;
    };
    const Case cases[] = {
        {"", 0},
        {"SETUP", -3},
        {"SETUP.EX", -3},
        {"C:\\SETUP.", -3},
        {"Z:\\no\\such\\folder\\SETUP.EXE", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tracking::GetExeType(c.name, tracking::kPlatformNt), c.expected) << c.name;
        EXPECT_EQ(tracking::GetExeType(c.name, tracking::kPlatformWindows), c.expected) << c.name;
    }
}

// The three dosprog files hold identical bytes, so their answers 1, 2 and 3 can differ only
// through the extension. win64.exe is a copy of this running test program, which makes 5 the
// answer for a 64-bit program too. Under APPS.V2 a file name without an extension gives -2 or -1,
// not the -3 of a bare "SETUP".
TEST(GetExeType, RealFilesThroughTheBinaryTypeQuery) {
    ExeFixtures fixtures;
    testsupport::ExpectExeTypes(fixtures, tracking::kPlatformNt,
                                {
                                    {"win64.exe", 5},
                                    {"dosprog.exe", 1},
                                    {"dosprog.com", 2},
                                    // Batch files by their extension, before the
                                    // query, which fails for them.
                                    {"install.bat", 3},
                                    {"install.cmd", 3},
                                    {"INSTALL2.BAT", 3},
                                    {"dosprog.bat", 3},
                                    // The query does not know .INF files.
                                    {"setup.inf", -2},
                                    {"readme.txt", -2},
                                    {"missing.exe", -1},
                                    {"missing.bat", -1},
                                    // A folder says so, with or without an extension.
                                    {"SETUP.EXE", -4},
                                    {"APPS.V2", -4},
                                    {"APPS.V2\\SETUP", -2},
                                    {"APPS.V2\\MISSING", -1},
                                });
}

TEST(GetExeType, RelativeNameIsTakenAgainstTheCurrentFolder) {
    ExeFixtures fixtures;
    // The current folder belongs to the whole process. Both answers are therefore stored first and
    // the old folder restored before anything is compared; it must also be restored before the
    // fixtures go, because Windows does not remove a folder that is some process's current one.
    char previous[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(fixtures.Folder().c_str()));
    const tracking::ExeType program = tracking::GetExeType("win64.exe", tracking::kPlatformNt);
    const tracking::ExeType dos = tracking::GetExeType("dosprog.com", tracking::kPlatformNt);
    ::SetCurrentDirectoryA(previous);
    EXPECT_EQ(program, 5);
    EXPECT_EQ(dos, 2);
}

TEST(ExeTypeName, EveryCodeAndTheOnesWithoutAName) {
    // The last two rows lie just outside the named range of -4 to 6 and must give an empty text.
    const std::pair<tracking::ExeType, const char*> cases[] = {
        {0, "(two phase operation)"},
        {1, "DOS EXE file"},
        {2, "DOS COM file"},
        {3, "DOS batch file"},
        {4, "Windows Executable"},
        {5, "32-bit Windows Executable"},
        {6, "Setup .INF file"},
        {-1, "File does not exist"},
        {-2, "Not an executable file"},
        {-3, "Incomplete name: no file extension"},
        {-4, "This is a folder, not a file"},
        {7, ""},
        {-5, ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(tracking::ExeTypeName(code), name) << code;
}

// The Windows 95 family path runs in a program of its own that Wine reports as
// Windows 98; the registry setting is made here, in the prefix of this run.
TEST(GetExeType, WindowsNinetyFivePathUnderWin98Setting) {
    const std::string exeName = "platform_win98_tests.exe";
    const std::string keyPath = "Software\\Wine\\AppDefaults\\" + exeName;
    {
        // The key lives in a block of its own, so it is out of scope before the program starts and
        // before the tree is deleted.
        core::RegKey key;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0,
                                    KEY_SET_VALUE, nullptr, key.Receive(), nullptr),
                  ERROR_SUCCESS);
        const char version[] = "win98";
        // The size of a REG_SZ value includes the closing zero. Since version is an array, sizeof
        // gives 6 for "win98"; with a pointer it would give the pointer's size.
        ASSERT_EQ(::RegSetValueExA(key.Get(), "Version", 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(version), sizeof version),
                  ERROR_SUCCESS);
    }
    // The result is kept so that the setting can be deleted before the checks, whatever the
    // program reported.
    auto run =
        testsupport::RunProgram("\"" + testsupport::BuiltProgram(exeName) + "\" --gtest_brief=1");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    // A run that finds no tests can also exit with 0, so the count is checked too. It must follow
    // the number of tests in exe_type_win98_test.cpp.
    EXPECT_NE(run.out.find("[  PASSED  ] 2 tests"), std::string::npos) << run.out << run.err;
}

}  // namespace
