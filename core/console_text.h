#pragma once
// Text for a console window. The programs' text is UTF-8; a console shows it
// through its own code page, which is seldom UTF-8, so names beyond ASCII
// would come out garbled. A console therefore gets the text through the wide
// console call; files and pipes get the UTF-8 bytes as they are.

#include <windows.h>

#include <cstdio>
#include <string_view>

namespace core {

// True when `handle` is a console's screen buffer.
bool IsConsole(HANDLE handle);

// Writes the UTF-8 `text` to the console `console` as UTF-16; false when the
// console refused it (the system's error is then the last error).
bool WriteConsoleUtf8(HANDLE console, std::string_view text);

// The number of bytes at the end of `text` that start a UTF-8 sequence whose
// rest has not come yet; a console write must wait for them.
size_t UnfinishedUtf8Tail(std::string_view text);

// Writes `text` to the C stream `stream` (standard output or standard error):
// through the console call when the stream is a console, as bytes otherwise.
void WriteToStream(std::FILE* stream, std::string_view text);

}  // namespace core
