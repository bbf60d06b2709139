#pragma once
// Detection rules of a tracked install, in the property names of Microsoft
// Graph's win32LobApp rules: a product-code rule for an MSI, else a registry
// rule on the Apps & features entry's DisplayVersion, and a file rule on the
// program that starts the application.

#include "tracking/packaging/packaging_note.h"
#include "tracking/packaging/tracked_install.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tracking::packaging {

inline constexpr const char* kProductCodeRule = "#microsoft.graph.win32LobAppProductCodeRule";
inline constexpr const char* kRegistryRule = "#microsoft.graph.win32LobAppRegistryRule";
inline constexpr const char* kFileSystemRule = "#microsoft.graph.win32LobAppFileSystemRule";

struct DetectionRules {
    nlohmann::json rules;  // {"rules": [...]}, every string in UTF-8
    std::vector<Note> notes;
};

// The rules of `install`, whose package is `entry` (one of its entries).
DetectionRules MakeDetectionRules(const TrackedInstall& install, const AppsEntry& entry);

}  // namespace tracking::packaging
