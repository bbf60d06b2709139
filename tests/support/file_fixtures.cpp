/*
 * Builds and reads files through Win32 wide-character calls, giving each path to core::LongPath
 * first, and turns CR LF text into lists of lines and back. RegFileLines chains these steps:
 * ReadFileBytes, a conversion from UTF-16 to UTF-8, then SplitCrLfLines. Failures go to
 * GoogleTest, and the ASSERT macros in the void helpers leave the helper alone, so the calling
 * test runs on unless it looks for a fatal failure.
 */
#include "tests/support/file_fixtures.h"

#include "core/handles.h"
#include "core/long_path.h"

#include <gtest/gtest.h>

#include <random>

namespace testsupport {

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid()) << "cannot create " << path << ": " << ::GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
}

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    // The generator's sequence is fixed by the C++ standard but the distribution's mapping is not,
    // so a seed repeats its bytes only with the same standard library.
    for (char& c : bytes) c = static_cast<char>(byte(generator));
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        ADD_FAILURE() << "cannot open " << path << ": " << ::GetLastError();
        return {};
    }
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // A successful read of zero bytes marks the end of the file: 70000 bytes arrive as 65536, then
    // 4464, then 0.
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got != 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

// A folder has attributes too, so it also counts as existing.
bool FileExists(const std::string& path) {
    return ::GetFileAttributesW(core::LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> SplitCrLfLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "text does not end in CR LF: " << text;
            lines.emplace_back(text);
            // Nothing was removed from text, so going on would loop forever.
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

std::vector<std::string> RegFileLines(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    // The first two bytes are skipped without being compared with a byte-order mark; a file too
    // short to hold them gives no lines.
    if (bytes.size() < 2) return {};
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                            (bytes.size() - 2) / 2);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                          nullptr, nullptr);
    return SplitCrLfLines(utf8);
}

std::string JoinCrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void SetLocalWriteTime(const std::string& path, const SYSTEMTIME& local) {
    SYSTEMTIME utc;
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    FILETIME time;
    ASSERT_TRUE(::SystemTimeToFileTime(&utc, &time));
    // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS, and FILE_WRITE_ATTRIBUTES is all that
    // SetFileTime asks for.
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    ASSERT_TRUE(file.Valid()) << "cannot open " << path;
    ASSERT_TRUE(::SetFileTime(file.Get(), &time, &time, &time));
}

}  // namespace testsupport
