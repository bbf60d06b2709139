#pragma once
// What a JSON report says about the install it tracked, as a packager needs
// it: the install program's identity (schema version 2 and later), the Apps
// & features entries it wrote, the files it added or changed, and the file
// types, URL protocols and App Paths names it claimed. Every text is in the
// process code page.

#include "tracking/platform/installer_identity.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tracking::packaging {

// The install program as the report's header names it (a field the report
// leaves out is empty).
using tracking::InstallerIdentity;

struct AppsEntry {
    std::string keyPath;  // as the report names it (HKEY_USERS\SID\... for a user's)
    std::string keyName;  // the last part: the product code of an MSI
    bool perUser = false;
    bool wow6432 = false;                       // written to the 32-bit view
    std::map<std::string, std::string> values;  // its string values the install set

    // The value's text, empty when the install did not set it.
    std::string Value(const std::string& name) const;
};

struct AppPath {
    std::string name;    // "app.exe"
    std::string target;  // its default value: the program's full name
};

struct TrackedInstall {
    std::string reportPath;
    int schemaVersion = 0;
    std::optional<InstallerIdentity> installer;
    std::vector<AppsEntry> entries;
    std::vector<std::string> files;           // added or changed, files and folders alike
    std::vector<std::string> fileExtensions;  // ".ext"
    std::vector<std::string> protocols;
    std::vector<AppPath> appPaths;
};

// Reads the JSON report at `path`. Raises IoError when it cannot be read and
// std::runtime_error (naming the file) when it is no JSON report.
TrackedInstall ReadTrackedInstall(const std::string& path);

}  // namespace tracking::packaging
