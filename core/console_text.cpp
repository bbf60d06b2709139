/*
 * Sends UTF-8 text in the form its target can show: UTF-16 for a console, untouched bytes for a
 * file or pipe. Each console write is converted on its own, so a character split across two writes
 * has to be held back by the length UnfinishedUtf8Tail gives.
 */
#include "core/console_text.h"

#include <io.h>

#include <string>

namespace core {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which tells a redirected stream from a console.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetConsoleMode(handle, &mode) != 0;
}

bool WriteConsoleUtf8(HANDLE console, std::string_view text) {
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
        DWORD written = 0;
        // One call may take only part of the text; zero written counts as failure, or the loop
        // would never end.
        if (!::WriteConsoleW(console, next, left, &written, nullptr) || written == 0) return false;
        next += written;
        left -= written;
    }
    return true;
}

size_t UnfinishedUtf8Tail(std::string_view text) {
    // Look back over at most three continuation bytes for the lead byte.
    for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        size_t needed = 1;
        if ((byte & 0xE0) == 0xC0) needed = 2;
        else if ((byte & 0xF0) == 0xE0) needed = 3;
        else if ((byte & 0xF8) == 0xF0) needed = 4;
        // Text ending in E2 82 meets its lead byte at back 2 with needed 3, so 2 is returned; once
        // AC follows, back is 3 and the answer is 0.
        return needed > back ? back : 0;
    }
    return 0;
}

void WriteToStream(std::FILE* stream, std::string_view text) {
    // Bytes still in the C buffer go out first, or the console call, which bypasses that buffer,
    // would overtake them.
    std::fflush(stream);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (IsConsole(handle) && WriteConsoleUtf8(handle, text)) return;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace core
