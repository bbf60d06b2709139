// Text to a console: names beyond ASCII reach it as characters whatever its
// code page, and a character is never cut between two writes.

#include "core/console_text.h"
#include "core/long_path.h"
#include "tests/support/console_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(ConsoleText, AnUnfinishedCharacterAtTheEndWaits) {
    struct Case {
        std::string text;
        size_t tail;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\xC3\xA9", 0},              // é, whole
        {"a\xC3", 1},                  // é, lead byte alone
        {"a\xE2\x82", 2},              // €, two of three
        {"a\xE2\x82\xAC", 0},          // €, whole
        {"a\xF0\x9F\x98", 3},          // 😀, three of four
        {"\xF0\x9F\x98\x80", 0},       // 😀, whole
        {"a\x80", 0},                  // a stray continuation byte waits for nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::UnfinishedUtf8Tail(c.text), c.tail) << c.text;
    }
}

// The console's screen text from the start of the buffer, `cells` characters.
std::wstring ConsoleText(HANDLE console, DWORD cells) {
    std::wstring text(cells, L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(console, text.data(), cells, COORD{0, 0}, &read);
    text.resize(read);
    return text;
}

// sentrix-cli names a file it cannot find; on a console whose code page is
// not UTF-8 the name must still show as written.
TEST(ConsoleText, TheConsoleProgramShowsANonAsciiNameAsCharacters) {
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
    ::SetConsoleOutputCP(850);
    HANDLE console = ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);

    testsupport::TempDir dir;
    const std::string missing = dir / "r\xC3\xA9sum\xC3\xA9-\xE2\x82\xAC.json";  // résumé-€
    const std::string command =
        "\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" summary \"" + missing + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = command;
    // No redirection: the child writes to this process's console.
    ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    const std::wstring screen = ConsoleText(console, 80 * 25);
    ::CloseHandle(console);
    ::FreeConsole();
    EXPECT_NE(screen.find(L"r\u00E9sum\u00E9-\u20AC.json"), std::wstring::npos)
        << core::Narrow(screen);
}

}  // namespace
