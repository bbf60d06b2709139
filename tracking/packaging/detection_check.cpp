/*
 * Evaluates JSON detection rules against the running machine and tells for each what was expected,
 * what was found and whether it holds. CheckDetectionRules sends each rule by its type to the
 * product-code, registry or file check; the first two read through ReadValue and judge with
 * Satisfies. Text is kept as UTF-8 and converted at the Windows calls. A rule that cannot be
 * evaluated throws RuleError, which ends the whole check without partial results.
 */
#include "tracking/packaging/detection_check.h"

#include "core/handles.h"
#include "core/long_path.h"
#include "tracking/packaging/detection_rules.h"

#include <windows.h>

#include <cstdlib>
#include <optional>

namespace tracking::packaging {
namespace {

using nlohmann::json;

std::wstring WideUtf8(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // With an explicit length the count leaves out a terminating null, so the string gets just the
    // converted characters.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string text(size_t(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), length, nullptr,
                          nullptr);
    return text;
}

// For members a rule cannot do without: a missing one, or one that is not text, throws with the
// rule's type in the message.
std::string Field(const json& rule, const char* name) {
    const auto found = rule.find(name);
    if (found == rule.end() || !found->is_string())
        throw RuleError(rule.value("@odata.type", "a rule") + " has no text \"" + name + "\"");
    return found->get<std::string>();
}

// Here a missing member and one of another type both read as empty, so callers cannot tell them
// from an empty text.
std::string OptionalField(const json& rule, const char* name) {
    const auto found = rule.find(name);
    return found != rule.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The operator's sign as the rules write it, and whether `comparison` (of
// found against wanted) satisfies it.
std::optional<bool> Satisfies(const std::string& op, int comparison) {
    // Only the sign of comparison matters, so the result of std::string::compare can be passed as
    // it is.
    if (op == "equal") return comparison == 0;
    if (op == "notEqual") return comparison != 0;
    if (op == "greaterThan") return comparison > 0;
    if (op == "greaterThanOrEqual") return comparison >= 0;
    if (op == "lessThan") return comparison < 0;
    if (op == "lessThanOrEqual") return comparison <= 0;
    if (op == "notConfigured") return true;
    // No value means an unknown operator, which the callers turn into a RuleError; false means a
    // known operator that is not satisfied.
    return std::nullopt;
}

std::string Sign(const std::string& op) {
    if (op == "equal") return "=";
    if (op == "notEqual") return "!=";
    if (op == "greaterThan") return ">";
    if (op == "greaterThanOrEqual") return ">=";
    if (op == "lessThan") return "<";
    if (op == "lessThanOrEqual") return "<=";
    return op;
}

struct RootName {
    const char* name;
    HKEY key;
};

// The key's root and the rest of its path.
std::pair<HKEY, std::string> SplitKeyPath(const std::string& path) {
    static const RootName kRoots[] = {
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {"HKCU", HKEY_CURRENT_USER},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_USERS", HKEY_USERS}};
    // "HKLM\Software\Acme" gives HKEY_LOCAL_MACHINE and "Software\Acme". Without a backslash,
    // substr takes the whole path as the root and the rest is empty.
    const size_t slash = path.find('\\');
    const std::string root = path.substr(0, slash);
    for (const RootName& each : kRoots) {
        if (::_stricmp(each.name, root.c_str()) == 0)
            return {each.key, slash == std::string::npos ? std::string() : path.substr(slash + 1)};
    }
    throw RuleError("the key " + path + " is in no registry root");
}

// The value's string (a number as its decimal digits) in one view of the
// registry; nothing when the key or the value is missing.
std::optional<std::string> ReadValue(HKEY root, const std::string& key, const std::string& name,
                                     REGSAM view, bool& keyFound) {
    core::RegKey opened;
    // keyFound is set before the value is looked up, so the caller can tell a missing key from a
    // missing value when nothing is returned.
    keyFound = ::RegOpenKeyExW(root, WideUtf8(key).c_str(), 0, KEY_QUERY_VALUE | view,
                               opened.Receive()) == ERROR_SUCCESS;
    if (!keyFound) return std::nullopt;
    DWORD type = 0, size = 0;
    const std::wstring wideName = WideUtf8(name);
    if (::RegQueryValueExW(opened.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The extra character makes room for an odd byte count, which the division rounds down: 5
    // bytes give 2 + 1 characters, or 6 bytes.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(opened.Get(), wideName.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD && size >= 4)
        return std::to_string(*reinterpret_cast<DWORD*>(data.data()));
    // Other types, such as REG_BINARY, give an empty string rather than nothing, so the value
    // still counts as existing.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
    // A stored string may or may not include its terminating null. "1.0" stored with one takes 8
    // bytes: the resize leaves 4 characters and the loop trims them to 3.
    data.resize(size / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0') data.pop_back();
    return Utf8(data);
}

RuleResult CheckRegistry(const json& rule) {
    const std::string keyPath = Field(rule, "keyPath");
    const std::string valueName = OptionalField(rule, "valueName");
    const std::string operation = Field(rule, "operationType");
    const std::string op = OptionalField(rule, "operator");
    const std::string wanted = OptionalField(rule, "comparisonValue");
    const bool view32 = rule.value("check32BitOn64System", false);
    const auto [root, key] = SplitKeyPath(keyPath);
    bool keyFound = false;
    const std::optional<std::string> value =
        ReadValue(root, key, valueName, view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY, keyFound);
    RuleResult result{RuleKind::Registry,
                      keyPath + (valueName.empty() ? "" : " " + valueName),
                      {},
                      value.value_or(""),
                      false};
    // Without a value name the rule asks about the key itself. ReadValue then looked for the key's
    // default value, whose absence must not make the key count as missing.
    const bool exists = valueName.empty() ? keyFound : value.has_value();
    if (valueName.empty() && keyFound) result.found = "the key";
    if (operation == "exists" || operation == "doesNotExist") {
        result.expected = operation == "exists" ? "exists" : "does not exist";
        result.holds = operation == "exists" ? exists : !exists;
        return result;
    }
    std::optional<bool> holds;
    if (operation == "version") {
        // For a missing value the 0 merely lets Satisfies check the operator; the result is
        // settled below, where holds also requires a value. So notEqual does not hold on a missing
        // value either.
        holds = Satisfies(op, value ? CompareVersions(*value, wanted) : 0);
    } else if (operation == "string") {
        // This compares bytes, so case matters.
        holds = Satisfies(op, value ? value->compare(wanted) : 0);
    } else if (operation == "integer") {
        // The difference of the two tests is 1, 0 or -1: 10 against 9 gives 1 - 0 = 1, whereas as
        // text "10" would sort before "9".
        holds = Satisfies(op, value ? (std::atoll(value->c_str()) > std::atoll(wanted.c_str())) -
                                          (std::atoll(value->c_str()) < std::atoll(wanted.c_str()))
                                    : 0);
    }
    // holds is still empty after an unknown operationType as well as after an unknown operator, so
    // one test covers both.
    if (!holds)
        throw RuleError("a registry rule's operationType " + operation + " or operator " + op +
                        " is not known");
    result.expected = operation + " " + Sign(op) + " " + wanted;
    result.holds = value.has_value() && *holds;
    return result;
}

RuleResult CheckProductCode(const json& rule) {
    const std::string code = Field(rule, "productCode");
    const std::string op = OptionalField(rule, "productVersionOperator");
    const std::string wanted = OptionalField(rule, "productVersion");
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code;
    // A product is installed when Windows Installer wrote its entry: for the
    // machine in either view, or for the current user.
    struct Place {
        HKEY root;
        REGSAM view;
    };
    // The order matters: the first place that has the key decides the result, and later ones are
    // not looked at.
    static const Place kPlaces[] = {{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
                                    {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
                                    {HKEY_CURRENT_USER, 0}};
    RuleResult result{
        RuleKind::ProductCode,
        code,
        op.empty() || op == "notConfigured" ? "installed" : "version " + Sign(op) + " " + wanted,
        {},
        false};
    for (const Place& place : kPlaces) {
        bool keyFound = false;
        const std::optional<std::string> version =
            ReadValue(place.root, key, "DisplayVersion", place.view, keyFound);
        if (!keyFound) continue;
        result.found = version ? "version " + *version : "installed";
        // Without an operator the entry's presence is enough. An entry without DisplayVersion is
        // compared as an empty version, which counts as 0, so against 1.2 the comparison is -1.
        const std::optional<bool> holds = Satisfies(op.empty() ? "notConfigured" : op,
                                                    CompareVersions(version.value_or(""), wanted));
        if (!holds) throw RuleError("the product-code rule's operator " + op + " is not known");
        result.holds = *holds;
        return result;
    }
    // No place had the key: holds is still false and found empty, whatever the operator.
    return result;
}

std::string Expanded(const std::string& utf8) {
    const std::wstring wide = WideUtf8(utf8);
    const DWORD size = ::ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
    std::wstring out(size, L'\0');
    ::ExpandEnvironmentStringsW(wide.c_str(), out.data(), size);
    // The size returned by ExpandEnvironmentStringsW includes the terminating null, which is
    // dropped here. A failed call returns 0 and leaves out empty, where pop_back would be
    // undefined.
    if (!out.empty()) out.pop_back();
    return Utf8(out);
}

RuleResult CheckFileSystem(const json& rule) {
    const std::string folder = Field(rule, "path");
    const std::string name = Field(rule, "fileOrFolderName");
    const std::string operation = Field(rule, "operationType");
    if (operation != "exists" && operation != "doesNotExist")
        throw RuleError("a file rule's operationType " + operation + " is not evaluated here");
    // A 64-bit program sees the native folders; a rule for 32-bit programs
    // names its %ProgramFiles(x86)% itself.
    const std::string full = Expanded(folder) + "\\" + name;
    // Folders have attributes too, so this one query answers for a file or a folder.
    const bool exists = ::GetFileAttributesW(WideUtf8(full).c_str()) != INVALID_FILE_ATTRIBUTES;
    // The rule is named by its path as written, while found shows the expanded path, so a reader
    // sees which folder the variables led to.
    return {RuleKind::FileSystem, folder + "\\" + name,
            operation == "exists" ? "exists" : "does not exist", exists ? full : std::string(),
            operation == "exists" ? exists : !exists};
}

}  // namespace

// Compares part by part as numbers and takes missing parts as 0: "1.10" against "1.9" gives 1
// because 10 > 9, and "1.2" equals "1.2.0".
int CompareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // strtoull stops at the dot, so it reads one part; a part that does not start with a
        // number counts as 0.
        const unsigned long long x = i < a.size() ? std::strtoull(a.c_str() + i, nullptr, 10) : 0;
        const unsigned long long y = j < b.size() ? std::strtoull(b.c_str() + j, nullptr, 10) : 0;
        if (x != y) return x < y ? -1 : 1;
        i = a.find('.', i);
        j = b.find('.', j);
        // After the last part the index moves to the end of the text and stays there, which ends
        // the loop once both versions are used up.
        i = i == std::string::npos ? a.size() : i + 1;
        j = j == std::string::npos ? b.size() : j + 1;
    }
    return 0;
}

std::vector<RuleResult> CheckDetectionRules(const json& rules) {
    // Takes either an object with a "rules" member or the bare list. An object without that member
    // gives a null value, which the array test rejects. The reference keeps the temporary alive
    // for the loop.
    const json& list = rules.is_object() ? rules.value("rules", json()) : rules;
    if (!list.is_array()) throw RuleError("no list of rules");
    std::vector<RuleResult> results;
    for (const json& rule : list) {
        if (!rule.is_object()) throw RuleError("a rule is no object");
        const std::string type = rule.value("@odata.type", "");
        if (type == kProductCodeRule) {
            results.push_back(CheckProductCode(rule));
        } else if (type == kRegistryRule) {
            results.push_back(CheckRegistry(rule));
        } else if (type == kFileSystemRule) {
            results.push_back(CheckFileSystem(rule));
        } else {
            throw RuleError("a rule of type \"" + type + "\" is not evaluated here");
        }
    }
    return results;
}

}  // namespace tracking::packaging
