#pragma once
// Evaluates detection rules (win32LobApp product-code, registry and file
// rules, as MakeDetectionRules writes them) on the machine it runs on.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace tracking::packaging {

// A rule this routine cannot evaluate: of another type, or without a field it needs.
class RuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RuleKind { ProductCode, Registry, FileSystem };

struct RuleResult {
    RuleKind kind;
    std::string subject;   // the product code, the key and value, or the file's name
    std::string expected;  // "exists", ">= 2.5.1", ...
    std::string found;     // what the machine holds; empty when nothing
    bool holds = false;
};

// Each rule of `rules` ({"rules": [...]} or the list itself), in order.
// Strings are UTF-8 in and out. Raises RuleError for a rule it cannot read.
std::vector<RuleResult> CheckDetectionRules(const nlohmann::json& rules);

// Compares two dotted versions part by part as numbers (a missing part is 0):
// negative, zero or positive.
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace tracking::packaging
