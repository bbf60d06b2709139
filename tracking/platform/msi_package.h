#pragma once
// What a Windows Installer package says of itself, read through msi.dll,
// which is loaded only when a package is read: the console program imports
// nothing beyond kernel32, advapi32 and the C runtime.

#include <optional>
#include <string>

namespace tracking {

struct MsiPackageFacts {
    // The summary information's Template ("Intel;1033", "x64;1033") and
    // Creating Application ("Windows Installer XML Toolset (3.11...)").
    std::string templateText;
    std::string creatingApplication;
    // Properties of the Property table; empty when absent.
    std::string productCode;
    std::string upgradeCode;
    std::string productVersion;
};

// None when msi.dll is missing or the file is not a package it opens.
std::optional<MsiPackageFacts> ReadMsiPackage(const std::string& path);

}  // namespace tracking
