#pragma once
// Where the program's work files live and what they are called. Every work
// file lies in the program's own folder; the suffix marks the phase.

#include <string>
#include <string_view>

namespace core {

inline constexpr std::string_view kBeforeSuffix = ".$$1";
inline constexpr std::string_view kAfterSuffix = ".$$2";

inline constexpr std::string_view kDirectorySnapshotBase = "Sentrx$$";
inline constexpr std::string_view kRegistrySnapshotBase = "REG$$$$$";
inline constexpr std::string_view kDeviceSnapshotBase = "DEV$$$$$";
// The registry values' full data, kept beside the registry snapshot when a
// run writes files that put values back.
inline constexpr std::string_view kRegistryFullDataBase = "REGDAT$$";
inline constexpr std::string_view kQuietLookBase = "QUIET$$$";

// The full path of the running program file.
std::string ProgramPath();

// The folder of the running program file, with a trailing backslash.
std::string ProgramDir();

// The Windows folder, with a trailing backslash.
std::string WindowsDir();

// programDir + "Sentrx$$" + suffix
std::string DirectorySnapshotName(std::string_view programDir, std::string_view suffix);
// programDir + "REG$$$$$" (the registry recorder appends the suffix itself)
std::string RegistrySnapshotBaseName(std::string_view programDir);
// programDir + "DEV$$$$$" + suffix
std::string DeviceSnapshotName(std::string_view programDir, std::string_view suffix);
// programDir + "REGDAT$$" + suffix
std::string RegistryFullDataName(std::string_view programDir, std::string_view suffix);

}  // namespace core
