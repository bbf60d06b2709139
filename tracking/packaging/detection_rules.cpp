/*
 * Turns a tracked install and one of its entries into JSON rules. MakeDetectionRules puts a
 * product-code rule or a registry rule first, then adds a file rule when MainProgram yields a name
 * with a folder. What it cannot establish is returned as a note beside the rules instead of
 * stopping the work. The install's texts are in the process code page, so each helper converts
 * them with core::ToUtf8 as it writes them into its rule.
 */
#include "tracking/packaging/detection_rules.h"

#include "core/utf8.h"
#include "tracking/packaging/folder_variables.h"
#include "tracking/packaging/package_facts.h"

namespace tracking::packaging {
namespace {

using nlohmann::json;

// A package of these kinds that reports no product code counts as not MSI, so it gets the registry
// rule instead of a rule with nothing to look up.
bool IsMsi(const std::optional<InstallerIdentity>& installer) {
    return installer && (installer->kind == "msi" || installer->kind == "wix") &&
           !installer->productCode.empty();
}

json ProductCodeRule(const InstallerIdentity& installer, const AppsEntry& entry) {
    // The version in the installer's identity goes before the entry's DisplayVersion. With
    // neither, the operator is notConfigured and the version null, so the rule carries only the
    // product code.
    const std::string version =
        installer.productVersion.empty() ? entry.Value("DisplayVersion") : installer.productVersion;
    json rule = {{"@odata.type", kProductCodeRule},
                 {"ruleType", "detection"},
                 {"productCode", core::ToUtf8(installer.productCode)}};
    rule["productVersionOperator"] = version.empty() ? "notConfigured" : "greaterThanOrEqual";
    rule["productVersion"] = version.empty() ? json(nullptr) : json(core::ToUtf8(version));
    return rule;
}

// The entry's key as any machine names it: a user's hive is the current
// user's, and the 32-bit view is asked for by check32BitOn64System, not by
// its WOW6432Node path.
std::string PortableKeyPath(const AppsEntry& entry) {
    std::string path = entry.keyPath;
    if (entry.perUser) {
        // The inner search finds the end of the hive name, the outer one the end of the SID:
        // HKEY_USERS\S-1-5-21\Software\App keeps \Software\App. The path must have a key below the
        // SID.
        const size_t afterSid = path.find('\\', path.find('\\') + 1);
        path = "HKEY_CURRENT_USER" + path.substr(afterSid);
    }
    const std::string node = "\\WOW6432Node";
    for (size_t at = 0; (at = path.find('\\', at)) != std::string::npos; ++at) {
        // The node must be a whole path part, so a key such as \WOW6432NodeX stays.
        // HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\App becomes HKEY_LOCAL_MACHINE\SOFTWARE\App, and
        // only the first such part is cut.
        if (::_strnicmp(path.c_str() + at, node.c_str(), node.size()) == 0 &&
            (path.size() == at + node.size() || path[at + node.size()] == '\\')) {
            path.erase(at, node.size());
            break;
        }
    }
    return path;
}

// On the entry's DisplayVersion; an entry without one is detected by its key.
json RegistryRule(const AppsEntry& entry) {
    const std::string version = entry.Value("DisplayVersion");
    json rule = {{"@odata.type", kRegistryRule},
                 {"ruleType", "detection"},
                 {"check32BitOn64System", entry.wow6432},
                 {"keyPath", core::ToUtf8(PortableKeyPath(entry))},
                 {"valueName", version.empty() ? "" : "DisplayVersion"},
                 {"operationType", version.empty() ? "exists" : "version"},
                 {"operator", version.empty() ? "notConfigured" : "greaterThanOrEqual"}};
    rule["comparisonValue"] = version.empty() ? json(nullptr) : json(core::ToUtf8(version));
    return rule;
}

json FileRule(const std::string& program) {
    const size_t slash = program.rfind('\\');
    return {{"@odata.type", kFileSystemRule},
            {"ruleType", "detection"},
            {"check32BitOn64System", false},
            {"path", core::ToUtf8(WithFolderVariable(program.substr(0, slash)))},
            {"fileOrFolderName", core::ToUtf8(program.substr(slash + 1))},
            {"operationType", "exists"},
            {"operator", "notConfigured"},
            {"comparisonValue", nullptr}};
}

}  // namespace

DetectionRules MakeDetectionRules(const TrackedInstall& install, const AppsEntry& entry) {
    DetectionRules result;
    json rules = json::array();
    if (!install.installer)
        result.notes.push_back({NoteKind::NoInstallerIdentity, install.reportPath});
    if (IsMsi(install.installer)) {
        rules.push_back(ProductCodeRule(*install.installer, entry));
    } else {
        rules.push_back(RegistryRule(entry));
    }
    const std::string program = MainProgram(install, entry);
    // FileRule splits at the last backslash; without one, both the folder and the name would come
    // out as the whole text.
    if (program.empty() || program.find('\\') == std::string::npos) {
        result.notes.push_back({NoteKind::NoMainProgram, {}});
    } else {
        rules.push_back(FileRule(program));
    }
    result.rules = {{"rules", std::move(rules)}};
    return result;
}

}  // namespace tracking::packaging
