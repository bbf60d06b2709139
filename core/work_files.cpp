#include "core/work_files.h"

#include "core/text.h"

#include <windows.h>

#include <vector>

namespace core {

std::string ProgramPath() {
    // Grow the buffer until the whole name fits: long-path aware programs may
    // live deeper than MAX_PATH.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD length =
            ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDir() {
    return std::string(FolderPart(ProgramPath()));
}

std::string WindowsDir() {
    char buffer[MAX_PATH + 1];
    UINT length = ::GetWindowsDirectoryA(buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return {};
    return WithTrailingBackslash(std::string(buffer, length));
}

std::string DirectorySnapshotName(std::string_view programDir, std::string_view suffix) {
    return std::string(programDir).append(kDirectorySnapshotBase).append(suffix);
}

std::string RegistrySnapshotBaseName(std::string_view programDir) {
    return std::string(programDir).append(kRegistrySnapshotBase);
}

std::string DeviceSnapshotName(std::string_view programDir, std::string_view suffix) {
    return std::string(programDir).append(kDeviceSnapshotBase).append(suffix);
}

std::string RegistryFullDataName(std::string_view programDir, std::string_view suffix) {
    return std::string(programDir).append(kRegistryFullDataBase).append(suffix);
}

}  // namespace core
