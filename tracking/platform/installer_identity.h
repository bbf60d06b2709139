#pragma once
// What the install program is, read from its file before it runs (an
// installer may delete itself): its SHA-256, what built it, the machine it
// is for and, for a Windows Installer package, the codes that name the
// product. Both front ends read it through ReadInstallerIdentity.

#include <optional>
#include <string>

namespace tracking {

struct InstallerIdentity {
    std::string path;    // the file read: the program, or the package msiexec installs
    std::string sha256;  // 64 lower-case hex digits
    // "msi", "wix", "nullsoft", "inno", "burn", "advancedInstaller" or "exe".
    std::string kind;
    // "x86", "x64", "arm64" or "neutral"; empty for a machine of no such name.
    std::string machine;
    // A package's ProductCode, UpgradeCode and ProductVersion properties,
    // each empty when the package has none.
    std::string productCode;
    std::string upgradeCode;
    std::string productVersion;

    bool operator==(const InstallerIdentity&) const = default;
};

// The identity of the file an install program line runs: `program` itself,
// or for msiexec with /i or /package the package named in `parameters`. A
// name without a folder is looked up as the program starts it. None when the
// file cannot be found or read.
std::optional<InstallerIdentity> ReadInstallerIdentity(const std::string& program,
                                                       const std::string& parameters);

// The identity of the file at `path` (as typed, relative to the current
// folder). Raises IoError when it cannot be read.
InstallerIdentity IdentifyInstallerFile(const std::string& path);

}  // namespace tracking
