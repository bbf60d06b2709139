/*
 * Decides whether a change lies where installers work. The constructor turns the placeholder
 * folders into upper-case paths, which the file test compares as prefixes or as exact parent
 * folders. The registry test splits a key into names and compares them one by one with the tables
 * below, exceptions first. Holds picks the test by the record's kind and, when that test says no,
 * lets a fresh install summary decide.
 */
#include "tracking/background/protected_places.h"

#include "core/text.h"
#include "tracking/records/install_summary.h"

#include <algorithm>
#include <array>

namespace tracking {
namespace {

using Names = std::vector<std::string_view>;

// The loop runs one step past the end so that the last name is stored too: "A\B" gives "A" and
// "B", and an empty path gives one empty name. The names are views into `path`, whose text must
// outlive them.
Names Split(std::string_view path) {
    Names names;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            names.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// The path is the place or lies below it, name by name.
bool Below(std::string_view place, const Names& names) {
    const Names pattern = Split(place);
    // A path with fewer names than the place lies above it: HKEY_LOCAL_MACHINE\SOFTWARE is not
    // below one of its own subkeys.
    if (names.size() < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Comparing name by name keeps a `*` in a place within one name: HKEY_USERS\*\ENVIRONMENT
        // takes the key directly below a user's hive, not an ENVIRONMENT deeper down.
        if (!core::GlobMatchNoCase(pattern[i], names[i])) return false;
    }
    return true;
}

// Each view of the software keys: the machine's, its 32-bit view and each user's.
constexpr std::array<std::string_view, 3> kSoftwareRoots = {
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432NODE\\",
    "HKEY_USERS\\*\\SOFTWARE\\",
};

// HoldsRegistry appends each of these to every software root. The roots end with a backslash, so
// an entry must not begin with one, or Split would yield an empty name that no real key matches.
constexpr std::string_view kSoftwarePlaces[] = {
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCE",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCEEX",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\POLICIES\\EXPLORER\\RUN",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\APP PATHS",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\INSTALLER",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\SHELL EXTENSIONS",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELLICONOVERLAYIDENTIFIERS",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\COMPONENT BASED SERVICING\\REBOOTPENDING",
    "MICROSOFT\\WINDOWS\\CURRENTVERSION\\WINDOWSUPDATE\\AUTO UPDATE\\REBOOTREQUIRED",
    "MICROSOFT\\ACTIVE SETUP\\INSTALLED COMPONENTS",
    "MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\FONTS",
    "MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\SCHEDULE\\TASKCACHE",
    "CLASSES",
};

// Control sets are matched as CurrentControlSet (see ControlSetAsCurrent).
constexpr std::string_view kOtherPlaces[] = {
    "HKEY_USERS\\*_CLASSES",
    "HKEY_USERS\\*\\ENVIRONMENT",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\ENVIRONMENT",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION "
    "MANAGER\\PENDINGFILERENAMEOPERATIONS",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION "
    "MANAGER\\PENDINGFILERENAMEOPERATIONS2",
};

// Windows' own bookkeeping inside those places, written with no install
// running: the program-run records of the activity moderators, a network
// interface's address lease, the time service's own time checks, and the
// per-user shell state kept below the classes ("Local Settings").
constexpr std::string_view kNotProtected[] = {
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\BAM\\STATE\\USERSETTINGS",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\BAM\\USERSETTINGS",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\DAM\\STATE\\USERSETTINGS",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\DAM\\USERSETTINGS",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\TCPIP\\PARAMETERS\\INTERFACES\\*"
    "\\DHCP*",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\TCPIP\\PARAMETERS\\INTERFACES\\*"
    "\\LEASE*",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\TCPIP\\PARAMETERS\\INTERFACES\\*"
    "\\T1",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\TCPIP\\PARAMETERS\\INTERFACES\\*"
    "\\T2",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\W32TIME\\SECURETIMELIMITS",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\W32TIME\\CONFIG\\LASTKNOWNGOODTIME",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\LOCAL SETTINGS",
    "HKEY_USERS\\*\\SOFTWARE\\CLASSES\\LOCAL SETTINGS",
    "HKEY_USERS\\*_CLASSES\\LOCAL SETTINGS",
};

// Programs and drivers by their name's ending.
constexpr std::string_view kProgramEndings[] = {".EXE", ".DLL", ".SYS", ".DRV", ".OCX", ".CPL",
                                                ".SCR", ".COM", ".TLB", ".AX",  ".ACM", ".MUI"};

// The empty test has to come first, as front() needs at least one character. A value that begins
// with '<' counts as unknown.
bool IsKnownFolder(const std::string& folder) {
    return !folder.empty() && folder.front() != '<';
}

// Gives an empty string for a missing or unknown folder, which the constructor then drops. The
// result is upper case because HoldsFile compares exactly: C:\Windows with "\Fonts" becomes
// C:\WINDOWS\FONTS.
std::string FolderOf(const Placeholders& folders, const std::string& name,
                     std::string_view below = {}) {
    const auto found = folders.find(name);
    if (found == folders.end() || !IsKnownFolder(found->second)) return {};
    return core::UpperCase(found->second + std::string(below));
}

// A path in a numbered control set, read as CurrentControlSet: Windows
// reports changes below the link in the set it points to.
void ControlSetAsCurrent(Names& names) {
    // The comparisons here are exact, so the names must already be upper case.
    if (names.size() < 3 || names[0] != "HKEY_LOCAL_MACHINE" || names[1] != "SYSTEM") return;
    const std::string_view set = names[2];
    constexpr std::string_view kPrefix = "CONTROLSET";
    // At least one character must follow the prefix, and all that follow must be digits:
    // CONTROLSET001 is rewritten, while CONTROLSET alone and CURRENTCONTROLSET stay as they are.
    if (set.size() <= kPrefix.size() || set.substr(0, kPrefix.size()) != kPrefix) return;
    if (!std::all_of(set.begin() + kPrefix.size(), set.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return;
    names[2] = "CURRENTCONTROLSET";
}

}  // namespace

ProtectedPlaces::ProtectedPlaces(const Placeholders& folders) {
    folders_ = {
        FolderOf(folders, "PROGRAMFILES"),
        FolderOf(folders, "PROGRAMFILESX86"),
        FolderOf(folders, "PROGRAMDATA"),
        FolderOf(folders, "APPDATA", "\\Microsoft\\Windows\\Start Menu"),
        FolderOf(folders, "PROFILE", "\\Desktop"),
        FolderOf(folders, "PUBLIC", "\\Desktop"),
        FolderOf(folders, "WINDIR", "\\Fonts"),
        FolderOf(folders, "LOCALAPPDATA", "\\Microsoft\\Windows\\Fonts"),
        FolderOf(folders, "WINDIR", "\\Installer"),
        FolderOf(folders, "WINDIR", "\\System32\\drivers"),
        FolderOf(folders, "WINDIR", "\\SysWOW64\\drivers"),
        FolderOf(folders, "WINDIR", "\\System32\\DriverStore"),
        FolderOf(folders, "WINDIR", "\\System32\\Tasks"),
        FolderOf(folders, "WINDIR", "\\INF"),
    };
    // An empty entry is a prefix of every path and would make HoldsFile accept any path that
    // begins with a backslash, such as a network path.
    folders_.erase(std::remove(folders_.begin(), folders_.end(), std::string()), folders_.end());
    programDirs_ = {
        FolderOf(folders, "WINDIR"),
        FolderOf(folders, "WINDIR", "\\System"),
        FolderOf(folders, "WINDIR", "\\System32"),
        FolderOf(folders, "WINDIR", "\\SysWOW64"),
    };
    programDirs_.erase(std::remove(programDirs_.begin(), programDirs_.end(), std::string()),
                       programDirs_.end());
}

bool ProtectedPlaces::HoldsFile(std::string_view path) const {
    const std::string upper = core::UpperCase(path);
    for (const std::string& folder : folders_) {
        // Searching from position 0 makes this a prefix test. The prefix must end at the path's
        // end or at a backslash, so C:\PROGRAM FILES does not take in C:\PROGRAM FILES (X86).
        if (upper.rfind(folder, 0) == 0 &&
            (upper.size() == folder.size() || upper[folder.size()] == '\\'))
            return true;
    }
    const size_t slash = upper.rfind('\\');
    if (slash == std::string::npos) return false;
    const std::string_view folder = std::string_view(upper).substr(0, slash);
    const std::string_view name = std::string_view(upper).substr(slash + 1);
    // The parent folder must be equal, not just a prefix: C:\WINDOWS\SYSTEM32\A.DLL goes on to the
    // ending test, C:\WINDOWS\SYSTEM32\SUB\A.DLL does not.
    if (std::find(programDirs_.begin(), programDirs_.end(), folder) == programDirs_.end())
        return false;
    // The name must be longer than the ending, so a file called just ".EXE" does not count as a
    // program.
    return std::any_of(std::begin(kProgramEndings), std::end(kProgramEndings),
                       [name](std::string_view ending) {
                           return name.size() > ending.size() &&
                                  name.substr(name.size() - ending.size()) == ending;
                       });
}

bool ProtectedPlaces::HoldsRegistry(std::string_view keyPath, std::string_view valueName,
                                    bool isValue) const {
    // Both upper-case copies must stay alive until the method returns, since `names` only holds
    // views into them.
    const std::string upperKey = core::UpperCase(keyPath);
    const std::string upperName = core::UpperCase(valueName);
    // The value's name is one name, whatever backslashes it holds.
    Names names = Split(upperKey);
    // Adding the value as a last name lets a place name a single value: SESSION MANAGER with the
    // value PENDINGFILERENAMEOPERATIONS matches that entry of kOtherPlaces, while the bare key
    // does not.
    if (isValue) names.push_back(upperName);
    // This must come before the lookups, because the tables spell only CURRENTCONTROLSET.
    ControlSetAsCurrent(names);
    // The exceptions lie inside protected places, for example BAM\STATE\USERSETTINGS below
    // SERVICES, so they must be tested first; the loops below would answer true for them.
    for (std::string_view place : kNotProtected) {
        if (Below(place, names)) return false;
    }
    for (std::string_view root : kSoftwareRoots) {
        for (std::string_view place : kSoftwarePlaces) {
            if (Below(std::string(root) + std::string(place), names)) return true;
        }
    }
    return std::any_of(std::begin(kOtherPlaces), std::end(kOtherPlaces),
                       [&](std::string_view place) { return Below(place, names); });
}

bool ProtectedPlaces::Holds(const core::ChangeRecord& record) const {
    // The summary starts empty for each call, so a count above zero can only come from this one
    // record.
    InstallSummary summary;
    switch (record.kind) {
        case core::EntryKind::FileOrFolder:
            if (HoldsFile(record.path)) return true;
            summary.Add(BlockKind::Disk, record, 0);
            return summary.ItemCount() > 0;
        case core::EntryKind::RegistryKey:
        case core::EntryKind::RegistryValue: {
            const bool isValue = record.kind == core::EntryKind::RegistryValue;
            // A value's path is its key, a backslash and its name. The key is cut by length, not
            // at the last backslash, because a name may hold backslashes: path "A\B\C" with name
            // "B\C" gives 5 - 3 - 1 = 1 character, "A". The size test keeps the subtraction from
            // wrapping below zero.
            const std::string_view key =
                isValue && record.path.size() > record.name.size()
                    ? std::string_view(record.path)
                          .substr(0, record.path.size() - record.name.size() - 1)
                    : std::string_view(record.path);
            if (HoldsRegistry(key, isValue ? record.name : std::string(), isValue)) return true;
            // This is reached for the kNotProtected places as well, so the summary can still claim
            // a change that the tables exempt.
            summary.Add(BlockKind::Registry, record, 0);
            return summary.ItemCount() > 0;
        }
        // Other kinds, such as INI keys, are never protected.
        default:
            return false;
    }
}

}  // namespace tracking
