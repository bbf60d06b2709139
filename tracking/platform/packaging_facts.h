#pragma once
// What a packager copies out of a tracked install, from a report's header
// and summary as the JSON report writes them: the installer's identity and
// each Apps & features entry the install wrote.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tracking {

struct PackagingFact {
    std::string name;   // "SHA-256", "Product code", "Publisher", ...
    std::string value;  // UTF-8, as the report holds it
};

// The installer's facts (when the header has one), then for each Apps &
// features entry its key name and those of its name, publisher, version and
// install location that it has. Empty when there is neither.
std::vector<PackagingFact> PackagingFacts(const nlohmann::json& header,
                                          const nlohmann::json& summary);

// The installer's identity on one line: "PATH: KIND, MACHINE, SHA-256 HASH";
// empty when the header names no installer.
std::string InstallerLine(const nlohmann::json& header);

}  // namespace tracking
