#pragma once
// Building and reading fixture files byte for byte, at any path length.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Creates or replaces a file with exactly these bytes (ASSERT-style failure on error).
void WriteFileBytes(const std::string& path, std::string_view bytes);

// The file's bytes; fails the test when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// `size` bytes of every value, the same for the same seed: a file overwritten by chance.
std::string RandomBytes(size_t size, unsigned seed);

bool FileExists(const std::string& path);

// The lines of a CR LF text, without their CR LF; a missing final CR LF is a test failure.
std::vector<std::string> SplitCrLfLines(std::string_view text);

// A .reg file's text (UTF-16LE after its byte-order mark) as lines of UTF-8.
std::vector<std::string> RegFileLines(const std::string& path);

// Lines joined, each followed by CR LF.
std::string JoinCrLfLines(const std::vector<std::string>& lines);

// Sets the last-write time (and creation time) of a file or folder from a local time.
void SetLocalWriteTime(const std::string& path, const SYSTEMTIME& local);

}  // namespace testsupport
