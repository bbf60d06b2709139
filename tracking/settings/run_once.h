#pragma once
// The one-time start entry that brings the program back at the next logon.

#include <string>
#include <string_view>

namespace tracking {

// Below HKEY_CURRENT_USER on every platform: the list Windows runs at the
// next logon of this user (the NT family never reads a RunOnce list below
// its "Windows NT" version key).
inline constexpr std::string_view kRunOnceKeyPath =
    "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// Eight characters, the last a blank.
inline constexpr std::string_view kRunOnceValueName = "Sentrix ";

// The command the entry holds: the program's full path in double quotes, so
// a path with blanks starts this program and not its first word.
std::string RunOnceCommand(const std::string& programPath);

// Writes the entry below HKEY_CURRENT_USER\keyPath (created when missing).
// Raises RegistryError.
void RegisterRunOnce(const std::string& programPath,
                     const std::string& keyPath = std::string(kRunOnceKeyPath));

}  // namespace tracking
