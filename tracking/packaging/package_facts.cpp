/*
 * Derives the facts about a package from what ReadTrackedInstall collected. Most answers come from
 * a chain of sources tried in order of how directly they name the fact, and an empty result means
 * that none settled it. MainProgram relies on LaunchTargets, which opens the shortcut files on
 * disk, so its answer can change once those are gone. Paths are compared without regard to letter
 * case.
 */
#include "tracking/packaging/package_facts.h"

#include "tracking/packaging/folder_variables.h"
#include "tracking/packaging/shell_link.h"

#include <windows.h>

namespace tracking::packaging {
namespace {

bool SameText(const std::string& a, const std::string& b) {
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

// The result has no closing backslash, and a path without a folder gives an empty one, which is
// what ends the loop in CommonFolder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsShortcutPlace(const std::string& path) {
    const std::string folder = FolderOf(path);
    return EndsWith(path, ".lnk") &&
           (folder.find("\\Start Menu\\") != std::string::npos || EndsWith(folder, "\\Desktop") ||
            EndsWith(folder, "\\Start Menu"));
}

std::string CommonFolder(std::string a, const std::string& b) {
    while (!a.empty() && !IsInside(b, a)) a = FolderOf(a);
    // For C:\App\bin and C:\App\tools\x.exe, a is shortened once to C:\App. Paths on different
    // drives leave it empty.
    return a;
}

bool IsInstalledFile(const TrackedInstall& install, const std::string& path) {
    for (const std::string& file : install.files) {
        if (SameText(file, path)) return true;
    }
    return false;
}

}  // namespace

ChosenEntry ChooseEntry(const TrackedInstall& install, const std::string& wanted) {
    // The pointer returned refers to an element of install.entries, so it holds only while that
    // install lives and its entries are not changed.
    if (install.entries.empty()) return {EntryChoice::NoEntry, nullptr};
    if (!wanted.empty()) {
        for (const AppsEntry& entry : install.entries) {
            if (SameText(entry.keyName, wanted)) return {EntryChoice::Chosen, &entry};
        }
        // A name that matches nothing ends the search here; falling back to another entry would
        // describe a package the caller did not ask for.
        return {EntryChoice::NotFound, nullptr};
    }
    if (install.entries.size() == 1) return {EntryChoice::Chosen, &install.entries.front()};
    // An MSI's entry is keyed by its product code: the package names its own.
    if (install.installer && !install.installer->productCode.empty()) {
        for (const AppsEntry& entry : install.entries) {
            if (SameText(entry.keyName, install.installer->productCode))
                return {EntryChoice::Chosen, &entry};
        }
    }
    return {EntryChoice::Several, nullptr};
}

std::string ScopeOf(const AppsEntry& entry) {
    return entry.perUser ? "user" : "machine";
}

std::string InstallLocationOf(const TrackedInstall& install, const AppsEntry& entry) {
    std::string location = entry.Value("InstallLocation");
    while (location.size() > 3 && location.back() == '\\') location.pop_back();
    if (!location.empty()) return location;
    // The flag tells the first program from a common folder that has already shrunk to nothing;
    // testing location for empty would start afresh at the next program.
    bool first = true;
    for (const std::string& file : install.files) {
        if (!EndsWith(file, ".exe") || IsShortcutPlace(file)) continue;
        location = first ? FolderOf(file) : CommonFolder(location, file);
        first = false;
    }
    return location;
}

std::vector<std::string> LaunchTargets(const TrackedInstall& install) {
    std::vector<std::string> targets;
    for (const std::string& file : install.files) {
        if (!IsShortcutPlace(file)) continue;
        // A shortcut that cannot be read or has no local target is left out, so the result can be
        // shorter than the list of shortcuts.
        if (std::optional<std::string> target = ShortcutTarget(file)) targets.push_back(*target);
    }
    return targets;
}

std::string UninstallTarget(const AppsEntry& entry) {
    const std::string command = entry.Value("UninstallString");
    if (command.empty()) return command;
    if (command.front() == '"') {
        const size_t end = command.find('"', 1);
        return command.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    // Unquoted: the name runs to the first blank after ".exe".
    const size_t exe = command.find(".exe");
    // Without ".exe" the first word is all there is to go by: MsiExec /X gives MsiExec.
    if (exe == std::string::npos) return command.substr(0, command.find(' '));
    return command.substr(0, exe + 4);
}

std::string MainProgram(const TrackedInstall& install, const AppsEntry& entry) {
    for (const std::string& target : LaunchTargets(install)) {
        // A shortcut may open something the install did not add, such as a program already
        // present, so a target counts only when it is among the install's files.
        if (IsInstalledFile(install, target)) return target;
    }
    for (const AppPath& appPath : install.appPaths) {
        if (IsInstalledFile(install, appPath.target)) return appPath.target;
    }
    const std::string uninstaller = UninstallTarget(entry);
    std::string only;
    for (const std::string& file : install.files) {
        if (!EndsWith(file, ".exe") || SameText(file, uninstaller)) continue;
        // A second candidate makes the choice ambiguous, so the answer is empty and not the first
        // one found.
        if (!only.empty()) return std::string();
        only = file;
    }
    return only;
}

}  // namespace tracking::packaging
