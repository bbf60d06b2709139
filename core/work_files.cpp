#include "core/work_files.h"

#include "core/long_path.h"
#include "core/text.h"

#include <windows.h>

namespace core {

std::string ProgramPath() {
    // The wide call, grown until the whole name fits: the narrow one gives
    // nothing when the name in UTF-8 is longer than its buffer, and a
    // program may live deeper than 260 characters.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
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
