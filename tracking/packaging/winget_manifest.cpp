/*
 * Builds the lines of an installer manifest from a tracked install and the one entry chosen to
 * stand for the package. MakeWingetManifest runs from top to bottom, and since Writer only
 * appends, the order of its calls is the order of the lines. A value the install lacks becomes a
 * placeholder with a trailing YAML comment or is left out, and several of these gaps also add a
 * note. The identifier and URL checks are not applied here: the options are written as given, so a
 * caller checks them beforehand.
 */
#include "tracking/packaging/winget_manifest.h"

#include "core/file_hash.h"
#include "core/io_error.h"
#include "core/long_path.h"
#include "tracking/packaging/folder_variables.h"
#include "tracking/packaging/package_facts.h"
#include "tracking/packaging/yaml_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace tracking::packaging {
namespace {

constexpr const char* kPlaceholderId = "Placeholder.Publisher.Package";
constexpr const char* kPlaceholderVersion = "Placeholder";
// The .invalid top-level domain is reserved, so this address can never resolve to a real download.
constexpr const char* kPlaceholderUrl = "https://placeholder.invalid/installer";
constexpr const char* kPlaceholderSha256 =
    "0000000000000000000000000000000000000000000000000000000000000000";
// Commands longer than this are not accepted by the manifest.
constexpr size_t kMaxCommandLength = 40;

struct Switches {
    const char* silent;
    const char* silentWithProgress;
    const char* installLocation;  // may be null
};

// The silent switches each kind is known to take (an MSI's through msiexec).
const Switches* SwitchesOf(const std::string& kind) {
    // NSIS takes everything after /D= as the path, so that switch has to come last and stays
    // without quotes. It has no separate progress mode, hence /S twice.
    static const Switches kNullsoft = {"/S", "/S", "/D=<INSTALLPATH>"};
    static const Switches kInno = {"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART",
                                   "/SILENT /SUPPRESSMSGBOXES /NORESTART",
                                   "/DIR=\"<INSTALLPATH>\""};
    // A package's folder property is its own choice (INSTALLDIR, INSTALLFOLDER,
    // ...): no install-location switch is written for it.
    static const Switches kMsi = {"/quiet /norestart", "/passive /norestart", nullptr};
    static const Switches kBurn = {"/quiet /norestart", "/passive /norestart", nullptr};
    if (kind == "nullsoft") return &kNullsoft;
    if (kind == "inno") return &kInno;
    if (kind == "msi" || kind == "wix") return &kMsi;
    if (kind == "burn") return &kBurn;
    return nullptr;
}

// Ignores case by the user's locale, which suits Windows paths, file extensions and the letters of
// product codes.
bool SameText(const std::string& a, const std::string& b) {
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::any_of(list.begin(), list.end(),
                       [&item](const std::string& each) { return SameText(each, item); });
}

// Keeps the first spelling met and the order of arrival; empty items are dropped.
void AddUnique(std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && !Contains(list, item)) list.push_back(item);
}

// Collects finished lines. Values pass through YamlScalar, while names, indents and comments are
// written raw and must already be valid YAML.
class Writer {
public:
    // The caller's indent carries the nesting, and may hold the "- " of a list item. A value 1.0
    // under ProductCode becomes ProductCode: "1.0", quoted so that it stays a string.
    void Field(const std::string& indent, const char* name, const std::string& value,
               const char* comment = nullptr) {
        std::string line = indent + name + ": " + YamlScalar(value);
        // YAML takes # as a comment only after white space, and the comment goes on after quoting
        // so that it never becomes part of the value.
        if (comment) line += std::string("  # ") + comment;
        lines.push_back(line);
    }
    void OptionalField(const std::string& indent, const char* name, const std::string& value) {
        if (!value.empty()) Field(indent, name, value);
    }
    // Writes a top-level list, its items at the same column as the key, which YAML allows. An
    // empty list writes no key at all.
    void List(const char* name, const std::vector<std::string>& items) {
        if (items.empty()) return;
        lines.push_back(std::string(name) + ":");
        for (const std::string& item : items) lines.push_back("- " + YamlScalar(item));
    }
    std::vector<std::string> lines;
};

bool IsFolder(DWORD attributes) {
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would take a missing
    // path for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Has to follow the DefaultInstallLocation line directly, because its two-space indent nests Files
// under InstallationMetadata. The location must not end with a backslash: one character after it
// is skipped as the separator.
void WriteFiles(Writer& out, const TrackedInstall& install, const AppsEntry& entry,
                const std::string& location, std::vector<Note>& notes) {
    const std::vector<std::string> launch = LaunchTargets(install);
    const std::string uninstall = UninstallTarget(entry);
    std::vector<std::string> written;
    for (const std::string& file : install.files) {
        // The size test drops the location itself, with or without a closing backslash, which
        // would leave an empty relative path.
        if (!IsInside(file, location) || file.size() <= location.size() + 1) continue;
        const DWORD attributes = ::GetFileAttributesW(core::LongPath(file).c_str());
        // A path that is gone does not count as a folder, so it goes on to the hash and gets its
        // note there.
        if (IsFolder(attributes)) continue;
        std::string sha256;
        try {
            sha256 = core::FileSha256(file);
        } catch (const core::IoError&) {
            notes.push_back({NoteKind::FileGone, file});
            continue;
        }
        // The header waits for the first file that could be hashed, so no empty Files key is
        // written.
        if (written.empty()) out.lines.push_back("  Files:");
        written.push_back(file);
        // With location C:\App and file C:\App\bin\a.exe, substr(7) gives bin\a.exe.
        out.Field("  - ", "RelativeFilePath", file.substr(location.size() + 1));
        out.Field("    ", "FileSha256", sha256);
        // Launch is tested first, so a file that is both a launch and the uninstall target is
        // written as launch.
        const char* type = Contains(launch, file)      ? "launch"
                           : SameText(file, uninstall) ? "uninstall"
                                                       : "other";
        out.Field("    ", "FileType", type);
    }
}

void WriteEntries(Writer& out, const TrackedInstall& install, const AppsEntry& chosen,
                  const std::string& installerType) {
    out.lines.push_back("AppsAndFeaturesEntries:");
    for (const AppsEntry& entry : install.entries) {
        // Each entry gets its own writer because its first line is known only once the optional
        // fields are decided.
        Writer item;
        item.OptionalField("  ", "DisplayName", entry.Value("DisplayName"));
        item.OptionalField("  ", "Publisher", entry.Value("Publisher"));
        item.OptionalField("  ", "DisplayVersion", entry.Value("DisplayVersion"));
        item.Field("  ", "ProductCode", entry.keyName);
        // Compared by address, so the chosen entry must be an element of install.entries; a copy
        // would lose its UpgradeCode and InstallerType.
        const bool own = &entry == &chosen;
        if (own && install.installer && SameText(install.installer->productCode, entry.keyName))
            item.OptionalField("  ", "UpgradeCode", install.installer->upgradeCode);
        if (own) item.OptionalField("  ", "InstallerType", installerType);
        // Turns the first line's indent into the list mark, whichever field it holds. ProductCode
        // is written unconditionally, so there is a first line even when all the optional fields
        // are empty.
        item.lines.front().replace(0, 2, "- ");
        out.lines.insert(out.lines.end(), item.lines.begin(), item.lines.end());
    }
}

}  // namespace

bool IsPackageIdentifier(const std::string& id) {
    size_t parts = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = id.find('.', start);
        // Without a further dot the count is npos, which takes the rest. For "Pub." the last start
        // equals the size, so the part is empty and the identifier is refused.
        const std::string part = id.substr(start, dot == std::string::npos ? dot : dot - start);
        // The limits count bytes, so a character outside ASCII may use up more than one.
        if (part.empty() || part.size() > 32) return false;
        for (unsigned char c : part) {
            // The first test covers the blank and the control characters; c is unsigned, so bytes
            // above 0x7F pass.
            if (c <= 0x20 || std::string_view("\\/:*?\"<>|").find(char(c)) != std::string::npos)
                return false;
        }
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // The total is a limit of its own: eight parts of 32 with seven dots would come to 263.
    return parts >= 2 && parts <= 8 && id.size() <= 128;
}

bool IsInstallerUrl(const std::string& url) {
    auto startsWith = [&url](const char* head) {
        const size_t length = std::strlen(head);
        return url.size() > length &&
               ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, url.data(), int(length), head,
                                int(length)) == CSTR_EQUAL;
    };
    return (startsWith("http://") || startsWith("https://")) && url.size() <= 2048;
}

std::string WingetInstallerType(const std::string& kind) {
    if (kind == "msi" || kind == "wix" || kind == "nullsoft" || kind == "inno" || kind == "burn")
        return kind;
    // The manifest has no type of its own for the other setup programs.
    if (kind == "advancedInstaller" || kind == "exe") return "exe";
    // Empty makes the caller write a comment line in place of the InstallerType field.
    return std::string();
}

WingetManifest MakeWingetManifest(const TrackedInstall& install, const AppsEntry& entry,
                                  const WingetOptions& options) {
    WingetManifest manifest;
    // A reference into the result, so notes added here and in WriteFiles are returned with it.
    std::vector<Note>& notes = manifest.notes;
    Writer out;
    const std::optional<InstallerIdentity>& installer = install.installer;
    const std::string kind = installer ? installer->kind : std::string();
    const std::string installerType = WingetInstallerType(kind);
    if (!installer) notes.push_back({NoteKind::NoInstallerIdentity, install.reportPath});

    out.lines.push_back(
        "# yaml-language-server: $schema=https://aka.ms/winget-manifest.installer." +
        std::string(kWingetManifestVersion) + ".schema.json");
    out.lines.push_back("");
    if (options.id.empty()) {
        out.Field("", "PackageIdentifier", kPlaceholderId,
                  "placeholder: give --id Publisher.Package");
        notes.push_back({NoteKind::PlaceholderId, {}});
    } else {
        out.Field("", "PackageIdentifier", options.id);
    }
    const std::string version = entry.Value("DisplayVersion");
    if (version.empty()) {
        out.Field("", "PackageVersion", kPlaceholderVersion,
                  "placeholder: the entry has no DisplayVersion");
        notes.push_back({NoteKind::NoVersion, entry.keyName});
    } else {
        out.Field("", "PackageVersion", version);
    }
    if (installerType.empty()) {
        out.lines.push_back(
            "# InstallerType: placeholder: the report does not name the installer's kind");
    } else {
        out.Field("", "InstallerType", installerType);
    }
    out.Field("", "Scope", ScopeOf(entry));
    // Looked up by kind, not by manifest type: advancedInstaller and exe both become "exe" but
    // have no known switches, so the block is left out.
    if (const Switches* switches = SwitchesOf(kind)) {
        out.lines.push_back("InstallerSwitches:");
        out.Field("  ", "Silent", switches->silent);
        out.Field("  ", "SilentWithProgress", switches->silentWithProgress);
        if (switches->installLocation)
            out.Field("  ", "InstallLocation", switches->installLocation);
    }
    // An MSI without an upgrade code cannot replace an older version itself.
    const bool msiWithoutUpgrade =
        (kind == "msi" || kind == "wix") && installer->upgradeCode.empty();
    // The kind is msi or wix only when an installer is present, so reading its upgrade code above
    // is valid.
    out.Field("", "UpgradeBehavior", msiWithoutUpgrade ? "uninstallPrevious" : "install");

    std::vector<std::string> protocols, extensions, commands;
    for (const std::string& protocol : install.protocols) AddUnique(protocols, protocol);
    // The dot goes before the duplicate test, so ".txt" and "TXT" give one item.
    for (const std::string& extension : install.fileExtensions)
        AddUnique(extensions, extension.substr(extension.front() == '.' ? 1 : 0));
    for (const AppPath& appPath : install.appPaths) {
        std::string command = appPath.name;
        // A name that is just ".exe" is kept whole, as cutting it would leave nothing.
        if (command.size() > 4 && SameText(command.substr(command.size() - 4), ".exe"))
            command.resize(command.size() - 4);
        // Measured after the cut: a 44-character name ending in .exe leaves 40 and is still
        // accepted.
        if (command.size() <= kMaxCommandLength) AddUnique(commands, command);
    }
    out.List("Protocols", protocols);
    out.List("FileExtensions", extensions);
    out.List("Commands", commands);
    const bool msiCode = installer && !installer->productCode.empty();
    out.Field("", "ProductCode", msiCode ? installer->productCode : entry.keyName);
    WriteEntries(out, install, entry, installerType);

    const std::string location = InstallLocationOf(install, entry);
    if (location.empty()) {
        notes.push_back({NoteKind::NoInstallLocation, {}});
    } else {
        out.lines.push_back("InstallationMetadata:");
        // Only the written value gets the folder variable; WriteFiles needs the real path to match
        // and read files.
        out.Field("  ", "DefaultInstallLocation", WithFolderVariable(location));
        WriteFiles(out, install, entry, location, notes);
    }

    out.lines.push_back("Installers:");
    const bool hasMachine = installer && !installer->machine.empty();
    // Opens the single list item; the two-space fields below belong to it until ManifestType
    // returns to column zero.
    out.Field(
        "- ", "Architecture", hasMachine ? installer->machine : "neutral",
        hasMachine ? nullptr : "placeholder: the report does not name the installer's machine");
    if (options.url.empty()) {
        out.Field("  ", "InstallerUrl", kPlaceholderUrl, "placeholder: give --url URL");
        notes.push_back({NoteKind::PlaceholderUrl, {}});
    } else {
        out.Field("  ", "InstallerUrl", options.url);
    }
    // A SHA-256 in hexadecimal has 64 characters; any other length, empty included, gives the
    // placeholder.
    const bool hasSha256 = installer && installer->sha256.size() == 64;
    out.Field(
        "  ", "InstallerSha256", hasSha256 ? installer->sha256 : kPlaceholderSha256,
        hasSha256 ? nullptr : "placeholder: the report does not hold the installer's SHA-256");
    out.Field("", "ManifestType", "installer");
    out.Field("", "ManifestVersion", kWingetManifestVersion);
    manifest.lines = std::move(out.lines);
    return manifest;
}

}  // namespace tracking::packaging
