// Message boxes keep long names within the screen: a path with no space is
// broken after its backslashes, and a real box is no wider than the screen.

#include "ui/toolkit/message_text.h"
#include "ui/toolkit/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

int CharacterCount(const std::string& text) {
    return static_cast<int>(text.size());
}

TEST(MessageText, LongWordsBreakAfterBackslashesOrWhereTheyMust) {
    struct Case {
        const char* text;
        const char* broken;
    };
    const Case cases[] = {
        {"short words stay as they are", "short words stay as they are"},
        {"C:\\aaaa\\bbbb\\cccc\\dddd", "C:\\aaaa\\\nbbbb\\cccc\\\ndddd"},
        {"at C:\\aaaa\\bbbb\\cccc: gone", "at C:\\aaaa\\\nbbbb\\cccc: gone"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxx\nxxxxxxxxxx\nxxxxx"},
        {"one\n\nC:\\aaaa\\bbbb\\cc", "one\n\nC:\\aaaa\\\nbbbb\\cc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolkit::BreakLongWords(c.text, 10, CharacterCount), c.broken) << c.text;
    }
}

std::string LongPath() {
    std::string path = "C:\\Users\\Anna";
    for (int i = 0; path.size() < 200; ++i) path += "\\Installer_files_" + std::to_string(i);
    return path + "\\report.txt";
}

TEST(MessageText, ALongPathIsFittedToHalfTheScreen) {
    const std::string text =
        "The report cannot be written to " + LongPath() + ": the name is too long.";
    const int limit = toolkit::MessageLineLimit(nullptr);
    ASSERT_GT(toolkit::MessageTextWidth(LongPath()), limit);
    const std::string fitted = toolkit::FitMessageToScreen(nullptr, text);
    std::string joined = fitted;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    EXPECT_EQ(joined, text);
    size_t start = 0;
    while (start < fitted.size()) {
        const size_t end = std::min(fitted.find_first_of(" \n", start), fitted.size());
        const std::string word = fitted.substr(start, end - start);
        EXPECT_LE(toolkit::MessageTextWidth(word), limit) << word;
        // Each break, all within the path, follows one of its backslashes.
        if (end < fitted.size() && fitted[end] == '\n' && !word.empty()) {
            EXPECT_EQ(word.back(), '\\') << word;
        }
        start = end + 1;
    }
    EXPECT_EQ(toolkit::FitMessageToScreen(nullptr, "File not found"), "File not found");
}

// The box as shown: its text and size are set once its WM_INITDIALOG has
// been handled, and the hook closes it there.
RECT gShownBox{};
std::string gShownText;
HHOOK gHook = nullptr;

LRESULT CALLBACK CloseWhenLaidOut(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG) {
        char className[16] = {};
        ::GetClassNameA(message->hwnd, className, sizeof className);
        if (std::string(className) == "#32770") {
            ::GetWindowRect(message->hwnd, &gShownBox);
            // The box's text is its static control 0xFFFF.
            char text[1024] = {};
            ::GetDlgItemTextA(message->hwnd, 0xFFFF, text, sizeof text);
            gShownText = text;
            ::PostMessageA(message->hwnd, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(gHook, code, wParam, lParam);
}

// A box widens to a word that does not fit in it: a path without a space
// would stand off both sides of the screen.
TEST(MessageText, ARealBoxShowsTheLongPathFittedAndFitsTheScreen) {
    const std::string text = LongPath() + ": the name is too long.";
    gHook =
        ::SetWindowsHookExA(WH_CALLWNDPROCRET, CloseWhenLaidOut, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(gHook, nullptr);
    toolkit::ShowMessage(nullptr, text, MB_OK | MB_ICONERROR);
    ::UnhookWindowsHookEx(gHook);
    EXPECT_EQ(gShownText, toolkit::FitMessageToScreen(nullptr, text));
    EXPECT_NE(gShownText.find("\\\n"), std::string::npos) << gShownText;
    EXPECT_GT(gShownBox.right - gShownBox.left, 0);
    EXPECT_GE(gShownBox.left, 0);
    EXPECT_LE(gShownBox.right, ::GetSystemMetrics(SM_CXSCREEN));
}

}  // namespace
