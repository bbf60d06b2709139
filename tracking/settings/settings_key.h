#pragma once
// The settings key below HKEY_CURRENT_USER, read and written as sections (its
// subkeys) of text values. Numbers are decimal text, truth values "0"/"1".

#include "core/handles.h"
#include "registry/ignore_list.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

// HKEY_CURRENT_USER\Software\Kestrelworks\Sentrix\1, the key the registry
// recorder leaves out of its snapshots.
inline constexpr std::string_view kSettingsKeyPath = registry::kOwnSettingsKey;

// A key or value of the settings that cannot be created or written:
// "Failed to create key %s" or "Failed to set data for '%s'".
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsKey {
public:
    // Opens HKEY_CURRENT_USER\path, created when missing; raises RegistryError.
    explicit SettingsKey(std::string path = std::string(kSettingsKeyPath));
    // Opens the key for reading only, never creating it and never raising: a
    // key that is missing or cannot be opened reads as empty (every default).
    // Its writes raise RegistryError; its sections can still be deleted (the
    // load's own clean-up), which fails silently where it may not.
    static SettingsKey ForReading(std::string path = std::string(kSettingsKeyPath));
    // The key as the load opens it: created when missing, as the constructor
    // does; when it cannot be created or written, opened for reading only.
    // Never raises.
    static SettingsKey ForLoading(std::string path = std::string(kSettingsKeyPath));

    const std::string& Path() const { return path_; }

    // Reading never raises: a section that cannot be opened, or a value that
    // is absent or not text, gives the fallback (or nothing). A number is
    // read from text, or from a DWORD or QWORD that a registry editor made
    // (a QWORD beyond 32 bits gives the fallback).
    std::optional<std::string> ReadText(std::string_view section, std::string_view name) const;
    std::string ReadString(std::string_view section, std::string_view name,
                           const std::string& fallback) const;
    int32_t ReadInteger(std::string_view section, std::string_view name, int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view name, bool fallback) const;
    // The section's value names in the registry's order; empty when it cannot be opened.
    std::vector<std::string> ValueNames(std::string_view section) const;
    // An 8-byte binary value; nothing when absent or of another size or type.
    std::optional<FILETIME> ReadFileTime(std::string_view section, std::string_view name) const;
    bool SectionExists(std::string_view section) const;

    // Writing creates the section when missing; raises RegistryError.
    void WriteString(std::string_view section, std::string_view name, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view name, int32_t value);
    void WriteBool(std::string_view section, std::string_view name, bool value);
    void WriteFileTime(std::string_view section, std::string_view name, const FILETIME& value);

    // Deletes a section with everything below it; a missing one is no failure.
    void DeleteSection(std::string_view section);
    // Deletes a value; a missing one (or section) is no failure.
    void DeleteValue(std::string_view section, std::string_view name);

private:
    SettingsKey(std::string path, core::RegKey key, bool readOnly)
        : path_(std::move(path)), key_(std::move(key)), readOnly_(readOnly) {}
    core::RegKey OpenSection(std::string_view section) const;  // empty when it cannot be opened
    std::optional<int32_t> ReadBinaryNumber(std::string_view section, std::string_view name) const;
    core::RegKey CreateSection(std::string_view section);  // raises RegistryError
    void SetValue(const core::RegKey& key, std::string_view name, DWORD type, const void* data,
                  size_t size);

    std::string path_;
    core::RegKey key_;
    bool readOnly_ = false;
};

// Creates HKEY_CURRENT_USER\path (and the keys on the way); raises
// RegistryError "Failed to create key %s".
core::RegKey CreateUserKey(const std::string& path);

}  // namespace tracking
