#pragma once
// A settings key of the test's own below HKEY_CURRENT_USER, removed at the
// end, and raw reads of what was stored there.

#include "tests/support/registry_fixtures.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class SettingsFixture {
public:
    SettingsFixture();

    // Below HKEY_CURRENT_USER; not created until the code under test opens it.
    const std::string& KeyPath() const { return keyPath_; }
    const std::string& ParentPath() const { return parent_.Path(); }
    const ScopedRegistryKey& Parent() const { return parent_; }

    // A REG_SZ value of the key's section, as stored; nothing when absent.
    std::optional<std::string> Text(const std::string& section, const std::string& name) const;
    bool SectionExists(const std::string& section) const;
    std::vector<std::string> ValueNames(const std::string& section) const;
    // Stores a text value in a section of the key.
    void Set(const std::string& section, const std::string& name, const std::string& text) const;

private:
    ScopedRegistryKey parent_;
    std::string keyPath_;
};

// A REG_SZ value below HKEY_CURRENT_USER\path; nothing when absent.
std::optional<std::string> UserText(const std::string& path, const std::string& name);

}  // namespace testsupport
