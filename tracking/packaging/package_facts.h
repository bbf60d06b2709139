#pragma once
// The facts a package manifest and detection rules share, taken from a
// tracked install: the package's own Apps & features entry, its scope, where
// it installs, which files start it and which uninstalls it.

#include "tracking/packaging/tracked_install.h"

#include <string>
#include <vector>

namespace tracking::packaging {

enum class EntryChoice {
    Chosen,    // `entry` is the package's
    NoEntry,   // the install wrote none
    Several,   // it wrote two or more, and none was named
    NotFound,  // the named one is not among them
};

struct ChosenEntry {
    EntryChoice choice = EntryChoice::NoEntry;
    const AppsEntry* entry = nullptr;
};

// The package's entry: the one named `wanted` (its key name, letter case
// ignored) when given; else the only one; else the one whose key is the
// installer's product code. Never a guess among several.
ChosenEntry ChooseEntry(const TrackedInstall& install, const std::string& wanted);

// "user" for an entry in a user's hive, else "machine".
std::string ScopeOf(const AppsEntry& entry);

// The entry's InstallLocation; without one, the deepest folder that holds
// every program (.exe) the install added; empty when it added none.
std::string InstallLocationOf(const TrackedInstall& install, const AppsEntry& entry);

// The targets of the shortcuts the install added to a Start menu or a
// desktop, read from the shortcut files on this machine, in report order.
std::vector<std::string> LaunchTargets(const TrackedInstall& install);

// The program the entry's UninstallString starts (its quotes taken off);
// empty without one.
std::string UninstallTarget(const AppsEntry& entry);

// The program that starts the application: the first shortcut target the
// install added, else the first App Paths target, else its only added program
// other than the uninstaller; empty when it cannot tell.
std::string MainProgram(const TrackedInstall& install, const AppsEntry& entry);

}  // namespace tracking::packaging
