/*
 * Flattens a report's JSON into name and value pairs, or into one line of text. PackagingFacts
 * reads the installer object first and then the entries of the category "appsAndFeatures", passing
 * each string through Text and Add so that whatever is absent leaves no pair. InstallerLine reads
 * the same installer object by itself. Nothing is kept between calls.
 */
#include "tracking/platform/packaging_facts.h"

namespace tracking {
namespace {

using nlohmann::json;

// A missing member and one that is not a string both give "", which Add then drops; a number is
// not converted.
std::string Text(const json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

void Add(std::vector<PackagingFact>& facts, const char* name, const std::string& value) {
    if (!value.empty()) facts.push_back({name, value});
}

}  // namespace

std::vector<PackagingFact> PackagingFacts(const json& header, const json& summary) {
    std::vector<PackagingFact> facts;
    if (const auto installer = header.find("installer"); installer != header.end()) {
        Add(facts, "Installer", Text(*installer, "path"));
        Add(facts, "Kind", Text(*installer, "kind"));
        Add(facts, "Machine", Text(*installer, "machine"));
        Add(facts, "SHA-256", Text(*installer, "sha256"));
        Add(facts, "Product code", Text(*installer, "productCode"));
        Add(facts, "Upgrade code", Text(*installer, "upgradeCode"));
        Add(facts, "Product version", Text(*installer, "productVersion"));
    }
    static const std::pair<const char*, const char*> kEntryFields[] = {
        {"DisplayName", "Name"},
        {"Publisher", "Publisher"},
        {"DisplayVersion", "Version"},
        {"InstallLocation", "Install location"},
    };
    // value() throws on JSON that is not an object, so the summary and its categories and entries
    // must be objects; a missing list counts as empty.
    for (const json& category : summary.value("categories", json::array())) {
        if (category.value("id", "") != "appsAndFeatures") continue;
        for (const json& entry : category.value("items", json::array())) {
            Add(facts, "Apps & features entry", Text(entry, "name"));
            // The table sets the order of the facts, whatever order the entry's fields have. A
            // name that occurs twice gives two facts.
            for (const auto& [field, name] : kEntryFields) {
                for (const json& value : entry.value("fields", json::array())) {
                    if (Text(value, "name") == field) Add(facts, name, Text(value, "value"));
                }
            }
        }
    }
    return facts;
}

std::string InstallerLine(const json& header) {
    const auto installer = header.find("installer");
    if (installer == header.end()) return {};
    std::string line = Text(*installer, "path") + ": " + Text(*installer, "kind");
    // Without a machine its comma goes too: "a.exe: KIND, SHA-256 HASH".
    if (const std::string machine = Text(*installer, "machine"); !machine.empty())
        line += ", " + machine;
    return line + ", SHA-256 " + Text(*installer, "sha256");
}

}  // namespace tracking
