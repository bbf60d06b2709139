/*
 * Reads the list of known background locations and finds the entry that names a change. Parse
 * turns each line into an upper-case pattern with its root spelled out and its placeholders
 * filled, and refuses the whole list if a pattern reaches one of the sample paths from
 * InstallerWorkPaths. MatchFor then takes the first entry, in file order, that fits a record, and
 * asks ProtectedPlaces whether the record's place overrules it. Both sides must be in upper case
 * before MatchesPattern, which compares characters exactly.
 */
#include "tracking/background/background_list.h"

#include "core/handles.h"
#include "core/text.h"
#include "core/work_files.h"
#include "tracking/background/list_file_text.h"
#include "tracking/background/protected_places.h"

#include <sddl.h>
#include <windows.h>

#include <array>

namespace tracking {
namespace {

using Kind = BackgroundList::Kind;

// The result is a view into `text`, so it lives no longer than the caller's buffer. A text of
// blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Patterns add their own backslash after a placeholder: with "C:\Temp\" kept as it is, "{TEMP}\*"
// would become "C:\Temp\\*" and match nothing. The limit of 3 leaves a drive root such as "C:\"
// whole.
std::string WithoutTrailingBackslash(std::string path) {
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// A folder named by the environment, in its long form (TEMP is often given
// in short 8.3 names, which the pictures never hold).
std::string EnvironmentFolder(const char* name) {
    char value[MAX_PATH * 2];
    const DWORD size = ::GetEnvironmentVariableA(name, value, sizeof value);
    // 0 means the variable is missing or empty; a size at or above the buffer's means the value
    // did not fit and the buffer cannot be used.
    if (size == 0 || size >= sizeof value) return {};
    char longName[MAX_PATH * 2];
    const DWORD longSize = ::GetLongPathNameA(value, longName, sizeof longName);
    // The long form can be had only for a path that exists; otherwise the value stays as the
    // environment gives it.
    return WithoutTrailingBackslash(longSize > 0 && longSize < sizeof longName ? longName : value);
}

// Asks Windows instead of reading TEMP, since GetTempPath looks at TMP first and programs that use
// it follow that order. Its answer ends in a backslash, which is taken off.
std::string TempFolder() {
    char temp[MAX_PATH * 2];
    const DWORD size = ::GetTempPathA(sizeof temp, temp);
    if (size == 0 || size >= sizeof temp) return {};
    char longName[MAX_PATH * 2];
    const DWORD longSize = ::GetLongPathNameA(temp, longName, sizeof longName);
    return WithoutTrailingBackslash(longSize > 0 && longSize < sizeof longName ? longName : temp);
}

std::string UserSid() {
    core::KernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return {};
    // TokenUser writes a TOKEN_USER with the SID it points to behind it, both in this buffer. A
    // SID takes at most 68 bytes, so 256 leaves room, and the alignment makes the cast below
    // valid.
    alignas(TOKEN_USER) char buffer[256];
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenUser, buffer, sizeof buffer, &size)) return {};
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text))
        return {};
    // Copied before LocalFree, as the text is a block the conversion allocated.
    std::string sid = text;
    ::LocalFree(text);
    return sid;
}

// An entry that could match no real path: a folder this machine lacks
// stands for a name no path holds ("<" is not allowed in one).
std::string OrNever(std::string value, std::string_view name) {
    // An empty value would be worse than one that matches nothing: "{TEMP}*" would shrink to "*"
    // and match every file.
    return value.empty() ? "<no " + std::string(name) + ">" : value;
}

// Fills in {NAME} placeholders; false (with the name) for an unknown one.
bool FillPlaceholders(std::string_view pattern, const Placeholders& placeholders,
                      std::string& filled, std::string& unknown) {
    // `filled` is built from scratch on each call, so callers can reuse one string. On false it
    // holds just the part before the unknown name.
    filled.clear();
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '{') {
            filled += pattern[i++];
            continue;
        }
        const size_t close = pattern.find('}', i);
        // A '{' without its '}' gives an empty name, which MachinePlaceholders does not hold, so
        // the pattern is refused as "{}". Names are looked up in upper case, so "{temp}" works
        // too.
        const std::string name = core::UpperCase(
            pattern.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1));
        const auto found = placeholders.find(name);
        // Braces that name no placeholder are a registry name's own ("{GUID}"
        // keys) only when they hold no letters a placeholder could have meant;
        // a GUID-like text is taken as it stands.
        if (found == placeholders.end()) {
            // The hyphen is the whole test: "{5E1A0C4D-0000-4000-8000-5E7712B00001}" is copied as
            // written, while a misspelled "{TEMPP}" is refused.
            if (close != std::string_view::npos && name.find('-') != std::string::npos) {
                filled += pattern.substr(i, close - i + 1);
                i = close + 1;
                continue;
            }
            unknown = "{" + name + "}";
            return false;
        }
        // The value goes straight to the output and is not scanned again, so braces inside a
        // folder's name are not taken as placeholders.
        filled += found->second;
        i = close + 1;
    }
    return true;
}

// HKEY_CURRENT_USER is a view of the user's own key under HKEY_USERS, so it is rewritten there:
// "HKCU\Software\X" becomes "HKEY_USERS\{SID}\Software\X". The placeholders must therefore be
// filled after the root is replaced.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kRegistryRoots{{
    {"HKLM\\", "HKEY_LOCAL_MACHINE\\"},
    {"HKU\\", "HKEY_USERS\\"},
    {"HKCU\\", "HKEY_USERS\\{SID}\\"},
    {"HKEY_CURRENT_USER\\", "HKEY_USERS\\{SID}\\"},
    {"HKEY_LOCAL_MACHINE\\", "HKEY_LOCAL_MACHINE\\"},
}};

// A registry pattern with its root spelled as the pictures spell it; empty
// when it begins with no known root.
std::string RegistryPatternRoot(std::string_view pattern) {
    // The root is compared in upper case but the rest is cut from the original, so an error
    // message can still show the pattern as typed.
    const std::string upper = core::UpperCase(pattern);
    if (upper.rfind("HKEY_USERS\\", 0) == 0) return std::string(pattern);
    for (const auto& [shortRoot, fullRoot] : kRegistryRoots) {
        if (upper.rfind(shortRoot, 0) == 0)
            return std::string(fullRoot) + std::string(pattern.substr(shortRoot.size()));
    }
    return {};
}

[[noreturn]] void RefuseLine(const std::string& name, size_t line, const std::string& why) {
    throw BackgroundListError(name + ", line " + std::to_string(line) + ": " + why);
}

}  // namespace

// The keys must be in upper case, the form FillPlaceholders looks names up in.
Placeholders MachinePlaceholders() {
    std::string windows = WithoutTrailingBackslash(core::WindowsDir());
    return {
        {"WINDIR", OrNever(windows, "WINDIR")},
        {"PROFILE", OrNever(EnvironmentFolder("USERPROFILE"), "PROFILE")},
        {"APPDATA", OrNever(EnvironmentFolder("APPDATA"), "APPDATA")},
        {"LOCALAPPDATA", OrNever(EnvironmentFolder("LOCALAPPDATA"), "LOCALAPPDATA")},
        {"TEMP", OrNever(TempFolder(), "TEMP")},
        {"SID", OrNever(UserSid(), "SID")},
        {"PROGRAMFILES", OrNever(EnvironmentFolder("ProgramFiles"), "PROGRAMFILES")},
        {"PROGRAMFILESX86", OrNever(EnvironmentFolder("ProgramFiles(x86)"), "PROGRAMFILESX86")},
        {"PROGRAMDATA", OrNever(EnvironmentFolder("ProgramData"), "PROGRAMDATA")},
        {"PUBLIC", OrNever(EnvironmentFolder("PUBLIC"), "PUBLIC")},
    };
}

// Takes a path already in upper case and gives it as seen through CurrentControlSet, the link to
// one of the numbered sets: "...\CONTROLSET001\SERVICES\X" becomes
// "...\CURRENTCONTROLSET\SERVICES\X". Empty for other paths.
std::string AsCurrentControlSet(std::string_view upperPath) {
    constexpr std::string_view kSets = "HKEY_LOCAL_MACHINE\\SYSTEM\\CONTROLSET";
    if (upperPath.substr(0, kSets.size()) != kSets) return {};
    size_t end = kSets.size();
    while (end < upperPath.size() && upperPath[end] >= '0' && upperPath[end] <= '9') ++end;
    // At least one digit must follow, and then a backslash or the end: "CONTROLSET" alone and
    // "CONTROLSET001X" are ordinary keys.
    if (end == kSets.size() || (end < upperPath.size() && upperPath[end] != '\\')) return {};
    return "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET" + std::string(upperPath.substr(end));
}

// '*' stands for any run of characters, backslashes and the empty run included, and the pattern
// must cover the whole path. There is no other wildcard.
bool MatchesPattern(std::string_view pattern, std::string_view path) {
    size_t p = 0;
    size_t s = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (p < pattern.size() && pattern[p] == path[s]) {
            ++p;
            ++s;
        } else if (star != std::string_view::npos) {
            // Goes back to the last '*' and lets it take one more character. With "A*BC" on
            // "ABXBC", '*' first takes nothing and C fails at X; it then takes "B", then "BX", and
            // "BC" fits the rest. Earlier stars need no retry, since a longer run there could gain
            // nothing the last one cannot.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars at the end may stand for nothing, so "A*" matches "A"; other pattern left over means
    // the path ended too soon, as with "A*B" on "AX".
    return p == pattern.size();
}

// Sample paths under made-up names, one for each kind of place installers write to. A pattern that
// matches one is too broad: "HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run\*" covers the
// sample under Run, while the full name of one value there does not.
std::vector<std::pair<Kind, std::string>> InstallerWorkPaths(const Placeholders& placeholders) {
    static constexpr std::string_view kRegistry[] = {
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SentrixProbe\\DisplayName",
        "HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SentrixProbe",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SentrixProbe",
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\sentrixprobe.exe",
        "HKLM\\SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\{5E1A0C4D-0000-4000-8000-"
        "5E7712B00001}\\StubPath",
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\SentrixProbe",
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\SentrixProbe",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\SentrixProbe",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\SentrixProbe",
        "HKLM\\SOFTWARE\\Classes\\.sentrixprobe\\@",
        "HKLM\\SOFTWARE\\Classes\\SentrixProbe.Document\\shell\\open\\command\\@",
        "HKLM\\SOFTWARE\\Classes\\CLSID\\{5E1A0C4D-0000-4000-8000-5E7712B00002}\\InprocServer32",
        "HKLM\\SOFTWARE\\Classes\\Applications\\sentrixprobe.exe",
        "HKCU\\Software\\Classes\\.sentrixprobe",
        "HKU\\{SID}_Classes\\.sentrixprobe",
        "HKLM\\SYSTEM\\CurrentControlSet\\Services\\SentrixProbe\\ImagePath",
        "HKLM\\SYSTEM\\ControlSet001\\Services\\SentrixProbe\\ImagePath",
        "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment\\SENTRIXPROBE",
        "HKCU\\Environment\\SENTRIXPROBE",
        "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\\Sentrix Probe (TrueType)",
        "HKLM\\SOFTWARE\\Sentrix Probe Vendor\\Product\\Version",
        "HKCU\\Software\\Sentrix Probe Vendor\\Product\\Settings",
    };
    // The plain "C:\" paths guard the usual program folders even where {PROGRAMFILES} points
    // elsewhere or is not set.
    static constexpr std::string_view kFiles[] = {
        "{PROGRAMFILES}\\SentrixProbe\\probe.exe",
        "C:\\Program Files\\SentrixProbe\\probe.exe",
        "C:\\Program Files (x86)\\SentrixProbe\\probe.exe",
        "{PROGRAMDATA}\\SentrixProbe\\settings.ini",
        "{PROGRAMDATA}\\Microsoft\\Windows\\Start Menu\\Programs\\SentrixProbe\\probe.lnk",
        "{APPDATA}\\Microsoft\\Windows\\Start Menu\\Programs\\SentrixProbe.lnk",
        "{APPDATA}\\SentrixProbe\\settings.ini",
        "{LOCALAPPDATA}\\Programs\\SentrixProbe\\probe.exe",
        "{PROFILE}\\Desktop\\SentrixProbe.lnk",
        "{WINDIR}\\Fonts\\sentrixprobe.ttf",
        "{WINDIR}\\System32\\drivers\\sentrixprobe.sys",
        "{WINDIR}\\System32\\sentrixprobe.dll",
        "{WINDIR}\\SysWOW64\\sentrixprobe.dll",
    };
    std::vector<std::pair<Kind, std::string>> paths;
    std::string filled;
    std::string unknown;
    for (std::string_view path : kRegistry) {
        // The result is not checked, so a path added to these tables may use only names that
        // `placeholders` holds; an unknown one would leave the path cut short.
        FillPlaceholders(RegistryPatternRoot(path), placeholders, filled, unknown);
        paths.emplace_back(Kind::Registry, filled);
    }
    for (std::string_view path : kFiles) {
        FillPlaceholders(path, placeholders, filled, unknown);
        paths.emplace_back(Kind::File, filled);
    }
    return paths;
}

BackgroundList BackgroundList::Load(const std::string& path, const Placeholders& placeholders) {
    return Parse(ReadListFile(path), path, placeholders);
}

BackgroundList BackgroundList::Parse(std::string_view text, const std::string& name,
                                     const Placeholders& placeholders, bool underWine) {
    // A UTF-8 byte order mark would otherwise be read as part of the first word, and a first line
    // holding an entry would be refused.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::pair<Kind, std::string>> workPaths;
    // Put in upper case once here, as each line's pattern is compared with all of them.
    for (const auto& [kind, path] : InstallerWorkPaths(placeholders))
        workPaths.emplace_back(kind, core::UpperCase(path));

    BackgroundList list;
    list.protected_ = std::make_shared<ProtectedPlaces>(placeholders);
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines and '#' lines are skipped, so the number in an error is the
        // line's place in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;

        // "wine registry ..." or "wine file ...": Wine's own doing.
        const size_t firstSpace = line.find_first_of(" \t");
        const bool wineOnly = firstSpace != std::string_view::npos &&
                              core::UpperCase(line.substr(0, firstSpace)) == "WINE";
        // The rest is checked like any other entry, so a bad "wine" line is refused on Windows
        // too.
        if (wineOnly) line = Trimmed(line.substr(firstSpace));

        const size_t space = line.find_first_of(" \t");
        const size_t bar = line.find('|');
        // The first '|' ends the pattern, so a reason may hold more of them but a pattern none. In
        // "file|a b" the '|' at 4 comes before the blank at 6, which leaves no room for a pattern.
        if (space == std::string_view::npos || bar == std::string_view::npos || bar < space) {
            RefuseLine(name, lineNumber,
                       "an entry is \"registry\" or \"file\", a path pattern, \"|\" and the "
                       "reason");
        }
        const std::string kindWord = core::UpperCase(line.substr(0, space));
        if (kindWord != "REGISTRY" && kindWord != "FILE") {
            RefuseLine(name, lineNumber,
                       "an entry begins with \"registry\" or \"file\", not \"" +
                           std::string(line.substr(0, space)) + "\"");
        }
        const Kind kind = kindWord == "REGISTRY" ? Kind::Registry : Kind::File;
        std::string pattern(Trimmed(line.substr(space, bar - space)));
        // Kept as typed, before roots and placeholders are replaced; BackgroundRules shows it for
        // an overruled line.
        const std::string written = std::string(line.substr(0, space)) + " " + pattern;
        const std::string reason(Trimmed(line.substr(bar + 1)));
        if (pattern.empty()) RefuseLine(name, lineNumber, "the entry has no path pattern");
        if (reason.empty()) RefuseLine(name, lineNumber, "the entry has no reason after \"|\"");
        if (kind == Kind::Registry) {
            pattern = RegistryPatternRoot(pattern);
            if (pattern.empty()) {
                RefuseLine(name, lineNumber,
                           "a registry pattern begins with HKEY_LOCAL_MACHINE (HKLM), HKEY_USERS "
                           "(HKU) or HKEY_CURRENT_USER (HKCU)");
            }
        }
        std::string filled;
        std::string unknown;
        if (!FillPlaceholders(pattern, placeholders, filled, unknown))
            RefuseLine(name, lineNumber, "unknown placeholder " + unknown);
        // After filling, since folder names from the environment come in mixed case.
        filled = core::UpperCase(filled);
        // Samples are tried only against patterns of their own kind, so "file *" is refused for a
        // file sample, not a registry one.
        for (const auto& [workKind, workPath] : workPaths) {
            if (workKind == kind && MatchesPattern(filled, workPath)) {
                RefuseLine(name, lineNumber,
                           "the pattern would match where installers do their real work (" +
                               workPath + ")");
            }
        }
        // A "wine" entry is kept outside Wine but marked as not applying, and EntryFor passes over
        // it.
        list.entries_.push_back(
            {kind, std::move(filled), reason, lineNumber, written, !wineOnly || underWine});
    }
    return list;
}

// The first fitting entry wins, so of two overlapping lines the upper one gives the reason. The
// pointer leads into entries_ and is good only while the list lives unchanged.
const BackgroundList::Entry* BackgroundList::EntryFor(Kind kind, std::string_view path) const {
    if (entries_.empty()) return nullptr;
    const std::string upper = core::UpperCase(path);
    // The same service key can be recorded under a numbered set while the list says
    // CurrentControlSet, so a registry path is tried in both forms.
    const std::string current = kind == Kind::Registry ? AsCurrentControlSet(upper) : std::string();
    for (const Entry& entry : entries_) {
        if (!entry.applies || entry.kind != kind) continue;
        if (MatchesPattern(entry.pattern, upper) ||
            (!current.empty() && MatchesPattern(entry.pattern, current)))
            return &entry;
    }
    return nullptr;
}

BackgroundList::Match BackgroundList::MatchFor(const core::ChangeRecord& record) const {
    Match match;
    switch (record.kind) {
        case core::EntryKind::FileOrFolder:
            match.entry = EntryFor(Kind::File, record.path);
            break;
        case core::EntryKind::RegistryKey:
        case core::EntryKind::RegistryValue:
            match.entry = EntryFor(Kind::Registry, record.path);
            break;
        // The list has no pattern kind for INI sections and keys, so they leave with no entry.
        default:
            break;
    }
    // The entry stays in the match even when overruled, so BackgroundRules can count the change
    // against its line.
    match.overruled = match.entry != nullptr && protected_ && protected_->Holds(record);
    return match;
}

// No entry and an overruled entry look the same here; a caller that must tell them apart uses
// MatchFor.
std::optional<std::string> BackgroundList::ReasonFor(const core::ChangeRecord& record) const {
    const Match match = MatchFor(record);
    if (match.entry == nullptr || match.overruled) return std::nullopt;
    return match.entry->reason;
}

// The record made here has just a kind and a path, and a registry path is taken as a key, so
// ProtectedPlaces judges it without a value name or data.
std::optional<std::string> BackgroundList::ReasonFor(Kind kind, std::string_view path) const {
    core::ChangeRecord record;
    record.kind = kind == Kind::File ? core::EntryKind::FileOrFolder : core::EntryKind::RegistryKey;
    record.path = std::string(path);
    return ReasonFor(record);
}

}  // namespace tracking
