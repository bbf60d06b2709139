/*
 * Reads a JSON report into a TrackedInstall. ReadTrackedInstall first checks the report's outer
 * shape, then takes the installer from the header, files and protocols from the changes, and
 * entries, extensions and App Paths from the summary. ReadChanges also fills a map of string
 * values by registry key, which the summary items are joined to afterwards, so it has to run
 * before them. Both sides of that join put the key path in upper case, because registry keys
 * ignore letter case while the map does not.
 */
#include "tracking/packaging/tracked_install.h"

#include "core/long_path.h"
#include "core/text_file.h"
#include "tracking/records/summary_data.h"

#include <windows.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace tracking::packaging {
namespace {

using nlohmann::json;

// The report is UTF-8; the program's strings are in the process code page.
std::string FromUtf8(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is returned before the
    // call.
    if (utf8.empty()) return utf8;
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return core::Narrow(wide);
}

std::string Text(const json& object, const char* field) {
    // A missing field and one that is not a string both read as empty, so callers need no check of
    // their own.
    const auto found = object.find(field);
    return found != object.end() && found->is_string() ? FromUtf8(found->get<std::string>())
                                                       : std::string();
}

std::string Upper(std::string text) {
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // bytes above 0x7F would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(::toupper(c)); });
    return text;
}

bool StartsWith(const std::string& text, const std::string& head) {
    return text.size() >= head.size() && Upper(text.substr(0, head.size())) == Upper(head);
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsUserHive(const std::string& path) {
    return StartsWith(path, "HKEY_USERS\\");
}

std::optional<InstallerIdentity> IdentityOf(const json& header) {
    const auto found = header.find("installer");
    // A report without an installer object gives no identity at all, which MakeDetectionRules
    // tells apart from an identity with empty fields.
    if (found == header.end() || !found->is_object()) return std::nullopt;
    const json& installer = *found;
    // The values are matched to the struct's fields by position, so their order here must follow
    // its declaration.
    return InstallerIdentity{Text(installer, "path"),          Text(installer, "sha256"),
                             Text(installer, "kind"),          Text(installer, "machine"),
                             Text(installer, "productCode"),   Text(installer, "upgradeCode"),
                             Text(installer, "productVersion")};
}

// The items of one summary category that the install did not delete.
std::vector<json> ItemsOf(const json& summary, const std::string& id) {
    // The items are copied because value() returns its arrays as temporaries that end with the
    // loops.
    std::vector<json> items;
    for (const json& category : summary.value("categories", json::array())) {
        if (!category.is_object() || category.value("id", "") != id) continue;
        for (const json& item : category.value("items", json::array())) {
            if (item.is_object() && item.value("change", "") != "deleted") items.push_back(item);
        }
    }
    return items;
}

bool Kept(const json& change) {
    const std::string kind = change.value("change", "");
    // Only these kinds leave something on the machine to package; a change with another kind or
    // none is dropped.
    return kind == "added" || kind == "changed" || kind == "addedOrChanged" ||
           kind == "typeChanged";
}

// A string value's new data; the summary's fields hold the full data of long
// ones, which replace these below.
std::optional<std::string> NewString(const json& change) {
    // Nothing is returned for a value that is not text, while an empty string is a real result;
    // ReadChanges stores the second and skips the first.
    const auto side = change.find("new");
    if (side == change.end() || !side->is_object()) return std::nullopt;
    const std::string type = side->value("type", "");
    if (type != "REG_SZ" && type != "REG_EXPAND_SZ") return std::nullopt;
    if (side->value("dataForm", "") != "text") return std::nullopt;
    return Text(*side, "data");
}

void ReadChanges(const json& changes, TrackedInstall& install,
                 std::map<std::string, std::map<std::string, std::string>>& valuesByKey) {
    for (const json& change : changes) {
        if (!change.is_object() || !Kept(change)) continue;
        const std::string block = change.value("block", "");
        const std::string kind = change.value("kind", "");
        const std::string path = Text(change, "path");
        if (block == "disk" && kind == "file") {
            install.files.push_back(path);
        } else if (block == "registry" && kind == "registryValue") {
            const std::string name = Text(change, "valueName");
            const std::optional<std::string> data = NewString(change);
            // A value's path ends with the value's name, so its parent is the key. If a value
            // occurs twice, the later change wins.
            if (data) valuesByKey[Upper(ParentOf(path))][name] = *data;
            // A URL protocol is a class key with a "URL Protocol" value.
            const std::string key = ParentOf(path);
            // For ...\Software\Classes\myapp\URL Protocol the key is ...\Classes\myapp; its parent
            // ends in \CLASSES once in upper case, so myapp is recorded. The same value name
            // deeper in the tree is ignored.
            if (name == "URL Protocol" && Upper(ParentOf(key)).ends_with("\\CLASSES"))
                install.protocols.push_back(LastPart(key));
        }
    }
}

}  // namespace

std::string AppsEntry::Value(const std::string& name) const {
    // The name is matched with its letter case, so callers must spell it as the report does.
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

TrackedInstall ReadTrackedInstall(const std::string& path) {
    // The read stays outside the try block, so an IoError reaches the caller as it is and only
    // parse errors are reworded.
    const std::string text = core::ReadWholeFile(path);
    json report;
    try {
        report = json::parse(text);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + " is not a JSON report: " + e.what());
    }
    // A missing field reads as null and fails its type test, so the lookups below can rely on all
    // four being present. The unsigned test also turns away negative and fractional schema
    // versions.
    if (!report.is_object() || !report.value("schemaVersion", json()).is_number_unsigned() ||
        !report.value("header", json()).is_object() ||
        !report.value("changes", json()).is_array() ||
        !report.value("summary", json()).is_object()) {
        throw std::runtime_error(path + " is not a JSON report");
    }
    TrackedInstall install;
    install.reportPath = path;
    install.schemaVersion = report["schemaVersion"].get<int>();
    install.installer = IdentityOf(report["header"]);

    std::map<std::string, std::map<std::string, std::string>> valuesByKey;
    ReadChanges(report["changes"], install, valuesByKey);
    const json& summary = report["summary"];
    for (const json& item : ItemsOf(summary, "appsAndFeatures")) {
        AppsEntry entry;
        entry.keyPath = Text(item, "path");
        entry.keyName = LastPart(entry.keyPath);
        entry.perUser = IsUserHive(entry.keyPath);
        // The backslashes on both sides make it match a whole part of the path, not a key whose
        // name merely contains the text.
        entry.wow6432 = Upper(entry.keyPath).find("\\WOW6432NODE\\") != std::string::npos;
        // A key without recorded string values gets an empty map here, and the entry then lives on
        // the summary's fields alone.
        entry.values = valuesByKey[Upper(entry.keyPath)];
        for (const json& field : item.value("fields", json::array())) {
            // The summary's text of a long value is its full data.
            if (field.is_object() && Text(field, "value") != kDigestOnly)
                entry.values[Text(field, "name")] = Text(field, "value");
        }
        install.entries.push_back(std::move(entry));
    }
    for (const json& item : ItemsOf(summary, "fileAssociations"))
        install.fileExtensions.push_back(Text(item, "name"));
    for (const json& item : ItemsOf(summary, "appPaths")) {
        AppPath appPath{Text(item, "name"), {}};
        // The default value is stored under the name "@". When the install did not set it, the
        // target stays empty but the name is still listed.
        const auto target = valuesByKey[Upper(Text(item, "path"))].find("@");
        if (target != valuesByKey[Upper(Text(item, "path"))].end()) appPath.target = target->second;
        install.appPaths.push_back(std::move(appPath));
    }
    return install;
}

}  // namespace tracking::packaging
