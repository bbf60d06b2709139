#pragma once
// The list of known background locations: places the system and other
// programs change while any install runs. A change there is set aside in
// the report, with the list's reason, instead of being counted as the
// installer's. The list is a plain text file that users read and edit:
//
//     # comment
//     registry  HKLM\SYSTEM\CurrentControlSet\Services\bam\State\UserSettings\{SID}\*  |  reason
//     file      {WINDIR}\Prefetch\*.pf  |  reason
//
// A pattern matches a whole path, case ignored; `*` stands for any run of
// characters, backslashes included. Placeholders stand for this machine's
// folders and the user: {WINDIR}, {PROFILE}, {APPDATA}, {LOCALAPPDATA},
// {TEMP}, {SID}, {PROGRAMFILES}, {PROGRAMFILESX86}, {PROGRAMDATA} and
// {PUBLIC}. Registry patterns begin with a root: HKEY_LOCAL_MACHINE (HKLM),
// HKEY_USERS (HKU) or HKEY_CURRENT_USER (HKCU, the user's hive below
// HKEY_USERS). A pattern written with HKLM\SYSTEM\CurrentControlSet meets
// every control set, as Windows reports changes below that link in the set
// it points to. An entry that begins with the word "wine" describes Wine's
// own doing and applies only when the programs run under Wine.
//
// A change where installers do their real work (ProtectedPlaces) is never
// set aside, whatever the list says: the line that named it is overruled.

#include "core/change_record.h"
#include "core/under_wine.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

// The name of the list shipped beside the programs.
inline constexpr std::string_view kShippedBackgroundList = "background-list.txt";

// A line the list cannot take: its text names the file and the line.
class BackgroundListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the placeholders stand for on this machine.
using Placeholders = std::map<std::string, std::string>;
Placeholders MachinePlaceholders();

class ProtectedPlaces;

class BackgroundList {
public:
    enum class Kind { Registry, File };

    struct Entry {
        Kind kind;
        std::string pattern;  // placeholders filled in, upper case
        std::string reason;
        size_t line;
        std::string written;  // the kind and the pattern as the line has them
        bool applies = true;  // false for a Wine entry when not under Wine
    };

    // What the list says of a change: the entry that names it, if any, and
    // whether it is overruled because the change is where installers work.
    struct Match {
        const Entry* entry = nullptr;
        bool overruled = false;
    };

    // Reads and checks the whole list. Raises BackgroundListError for a line
    // that is not a comment, blank or a whole entry, an unknown placeholder
    // or registry root, and for an entry that would match where installers
    // do their real work; core::IoError when the file cannot be read.
    static BackgroundList Load(const std::string& path,
                               const Placeholders& placeholders = MachinePlaceholders());
    // The same from text, `name` standing for the file in messages.
    static BackgroundList Parse(std::string_view text, const std::string& name,
                                const Placeholders& placeholders,
                                bool underWine = core::RunningUnderWine());

    // The first entry that matches the record's path; files and folders
    // meet file entries, registry keys and values registry ones.
    Match MatchFor(const core::ChangeRecord& record) const;
    // The reason of that entry, none when overruled. A registry path is
    // taken as a key's.
    std::optional<std::string> ReasonFor(const core::ChangeRecord& record) const;
    std::optional<std::string> ReasonFor(Kind kind, std::string_view path) const;

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    const Entry* EntryFor(Kind kind, std::string_view path) const;

    std::vector<Entry> entries_;
    std::shared_ptr<const ProtectedPlaces> protected_;
};

// A path in a numbered control set (HKEY_LOCAL_MACHINE\SYSTEM\ControlSet001\...)
// as the same path below CurrentControlSet, upper case; empty for any other.
std::string AsCurrentControlSet(std::string_view upperPath);

// Whether `pattern` (upper case, `*` for any run of characters) matches the
// whole of `upperPath`.
bool MatchesPattern(std::string_view pattern, std::string_view upperPath);

// The places where installers do their real work, as sample paths on this
// machine: no entry of a list may match one of them.
std::vector<std::pair<BackgroundList::Kind, std::string>> InstallerWorkPaths(
    const Placeholders& placeholders);

}  // namespace tracking
