#include "cli/console_output.h"

#include "core/console_text.h"

#include <windows.h>

#include <cstdio>

namespace cli {
namespace {

// True while a rewritten status line waits for its line end.
bool gStatusLinePending = false;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The width of the console window standard error writes to; 0 when standard
// error is not a console (a file, a pipe).
size_t ConsoleColumns() {
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (err == nullptr || err == INVALID_HANDLE_VALUE || !::GetConsoleMode(err, &mode)) return 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(err, &info)) return 80;
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 1 ? static_cast<size_t>(width) : 80;
}

}  // namespace

std::string StatusText(const std::string& caption, const std::string& detail) {
    std::string line = caption;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!detail.empty()) line += " " + detail;
    return line;
}

std::string FitToColumns(const std::string& text, size_t columns) {
    std::string fitted;
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsUtf8Continuation(text[i])) {
            if (used == columns) break;
            ++used;
        }
        fitted += text[i];
    }
    fitted.append(columns - used, ' ');
    return fitted;
}

void PrintStatus(const std::string& caption, const std::string& detail) {
    const std::string line = StatusText(caption, detail);
    const size_t columns = ConsoleColumns();
    if (columns == 0) {
        core::WriteToStream(stderr, line + "\n");
    } else {
        // One column short of the width, so the cursor never wraps to a new line.
        core::WriteToStream(stderr, "\r" + FitToColumns(line, columns - 1));
        gStatusLinePending = true;
    }
}

void EndStatusLine() {
    if (!gStatusLinePending) return;
    core::WriteToStream(stderr, "\n");
    gStatusLinePending = false;
}

void PrintMessage(const std::string& text) {
    EndStatusLine();
    core::WriteToStream(stderr, "sentrix-cli: " + text + "\n");
}

}  // namespace cli
