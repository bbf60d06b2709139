#pragma once
// A winget installer manifest (ManifestType installer, ManifestVersion
// 1.10.0) of a tracked install: the package's identity, scope and switches,
// what it claims, every Apps & features entry it wrote, and its installed
// files with their SHA-256 read on this machine.

#include "tracking/packaging/packaging_note.h"
#include "tracking/packaging/tracked_install.h"

#include <string>
#include <vector>

namespace tracking::packaging {

struct WingetOptions {
    std::string id;   // Publisher.Package; empty: a placeholder
    std::string url;  // the installer's address; empty: a placeholder
};

struct WingetManifest {
    std::vector<std::string> lines;  // UTF-8
    std::vector<Note> notes;
};

inline constexpr const char* kWingetManifestVersion = "1.10.0";

// The manifest of `install`, whose package is `entry` (one of its entries).
// Hashes the installed files; a file that is gone is left out with a note.
WingetManifest MakeWingetManifest(const TrackedInstall& install, const AppsEntry& entry,
                                  const WingetOptions& options);

// Whether `id` is a package identifier a manifest accepts: two to eight
// parts parted by dots, each 1 to 32 characters without blanks and without
// \ / : * ? " < > |.
bool IsPackageIdentifier(const std::string& id);

// Whether `url` is an http or https address.
bool IsInstallerUrl(const std::string& url);

// The installer type a manifest names for an identified kind; empty for
// none.
std::string WingetInstallerType(const std::string& kind);

}  // namespace tracking::packaging
