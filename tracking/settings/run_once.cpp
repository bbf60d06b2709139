/*
 * Writes the current user's registry value that makes Windows start the program once at the next
 * logon.
 */
#include "tracking/settings/run_once.h"

#include "tracking/settings/settings_key.h"

#include <windows.h>

namespace tracking {

std::string RunOnceCommand(const std::string& programPath) {
    return "\"" + programPath + "\"";
}

void RegisterRunOnce(const std::string& programPath, const std::string& keyPath) {
    core::RegKey key = CreateUserKey(keyPath);
    std::string command = RunOnceCommand(programPath);
    std::string name(kRunOnceValueName);
    // The size of REG_SZ data includes the terminating zero, hence the + 1: C:\a.exe becomes 10
    // characters with its quotes and 11 bytes are stored.
    if (::RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>(command.size() + 1)) != ERROR_SUCCESS) {
        throw RegistryError("Failed to set data for '" + name + "'");
    }
}

}  // namespace tracking
