/*
 * Appends blocks of up to 64 KB to one string until a successful read returns zero bytes, so the
 * size need not be known beforehand.
 */
#include "tracking/packaging/file_text.h"

#include "core/handles.h"
#include "core/io_error.h"
#include "core/long_path.h"

#include <windows.h>

namespace tracking::packaging {

std::string ReadWholeFile(const std::string& path) {
    // Sharing for reading only makes the open fail while another process holds the file open for
    // writing.
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr));
    if (!file) core::RaiseLastIoError(path);
    std::string text;
    char buffer[64 * 1024];
    DWORD read = 0;
    while (true) {
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
            core::RaiseLastIoError(path);
        if (read == 0) break;
        text.append(buffer, read);
    }
    return text;
}

}  // namespace tracking::packaging
