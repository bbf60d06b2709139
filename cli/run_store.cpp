/*
 * Keeps an unfinished console run in the settings key so that it can be reported later, and
 * refuses a new run while one is stored. Storing translates the run into the store's form, one row
 * per drive and a sorted INI list without duplicates, and is allowed only if that form gives back
 * the same roots and work files. A caller takes the run lock and asks for a waiting run before
 * recording; after a failed report, KeepRunForAfter tells it whether the pictures must stay.
 */
#include "cli/run_store.h"

#include "cli/console_output.h"

#include "cli/command.h"
#include "cli/stored_run_check.h"
#include "cli/track_options.h"
#include "core/locale_compare.h"
#include "core/work_files.h"
#include "tracking/settings/settings.h"
#include "tracking/settings/settings_load.h"
#include "tracking/settings/stored_run.h"
#include "tracking/model/work_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace cli {
namespace {

// Gives the letter in lower case for comparison with the drive rows, or 0 when no colon follows
// the first character, as with a network path. The cast matters because tolower is undefined for
// negative char values.
char DriveLetterOf(const std::string& root) {
    if (root.size() < 2 || root[1] != ':') return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])));
}

bool IsDriveRoot(const std::string& root) {
    return root.size() == 3 && root[2] == '\\' && DriveLetterOf(root) != 0;
}

// The stored list's work files name each INI file of the run as the run named them.
bool SameIniWorkFiles(const tracking::WorkFileSet& run, const tracking::WorkFileSet& stored) {
    // Names are matched without regard to position, since the stored list may be in another order.
    // The work files must agree exactly for both phases, or a resumed run would look for pictures
    // under other names.
    for (const tracking::IniWorkFiles& item : run.ini) {
        auto match = std::find_if(stored.ini.begin(), stored.ini.end(), [&](const auto& other) {
            return core::LocaleEqual(other.item, item.item);
        });
        if (match == stored.ini.end()) return false;
        for (int phase : {0, 1}) {
            if (match->snapshot[phase] != item.snapshot[phase] ||
                match->devices[phase] != item.devices[phase]) {
                return false;
            }
        }
    }
    return true;
}

// Why the run cannot be stored; empty when it can.
std::string WhyNotStorable(const tracking::RunDescription& run, const tracking::WorkFileSet& files,
                           std::vector<tracking::DriveRow>& rows) {
    // The rows are also handed back to the caller, which stores them. A UsageError here is no
    // wrong usage but simply the reason the run does not fit.
    try {
        rows = RowsWatching(run.watchList, tracking::SystemDriveRows());
    } catch (const UsageError& e) {
        return e.what();
    }
    if (tracking::BuildWatchList(rows) != run.watchList) {
        return "its watched roots are not in drive order";
    }
    tracking::WorkFileSet stored =
        tracking::MakeWorkFileSet(run.programDir, StorableIniList(run.iniFiles));
    if (!SameIniWorkFiles(files, stored)) return "its INI files' work files would be renamed";
    return {};
}

}  // namespace

std::vector<tracking::DriveRow> RowsWatching(const core::WatchList& roots,
                                             std::vector<tracking::DriveRow> rows) {
    // Clears what the rows held before, so that only the given roots are watched.
    for (tracking::DriveRow& row : rows) {
        row.state = tracking::kDriveNo;
        row.folder = row.Root();
    }
    std::vector<std::string> placed(rows.size());
    for (const std::string& root : roots) {
        char letter = DriveLetterOf(root);
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const tracking::DriveRow& r) { return r.letter == letter; });
        if (letter == 0 || row == rows.end()) {
            throw UsageError("a stored run watches drives and folders of the listed drives; " +
                             root + " is on none");
        }
        std::string& other = placed[static_cast<size_t>(row - rows.begin())];
        if (!other.empty()) {
            throw UsageError("a stored run watches one root per drive; " + other + " and " + root +
                             " are on one drive");
        }
        other = root;
        row->state = IsDriveRoot(root) ? tracking::kDriveYes : tracking::kDriveDir;
        row->folder = root;
    }
    return rows;
}

std::vector<std::string> StorableIniList(std::vector<std::string> iniFiles) {
    // Sorting must come first: unique drops only neighbours, so names differing in case have to
    // stand side by side.
    tracking::SortLikeListBox(iniFiles);
    // The store keeps one value per name, and value names ignore case.
    iniFiles.erase(std::unique(iniFiles.begin(), iniFiles.end(),
                               [](const std::string& a, const std::string& b) {
                                   return core::LocaleEqual(a, b);
                               }),
                   iniFiles.end());
    return iniFiles;
}

void StoreRun(tracking::SettingsKey& key, const tracking::RunDescription& run,
              const std::vector<tracking::DriveRow>& rows, bool storeExeType) {
    // Works on a copy, so the caller's run keeps its INI list as given.
    tracking::RunDescription stored = run;
    stored.iniFiles = StorableIniList(run.iniFiles);
    tracking::StoreRun(key, tracking::kTwoPhaseMarker, stored,
                       storeExeType ? std::optional<int32_t>(run.exeType) : std::nullopt, rows);
}

void EnsureSettingsKey() {
    try {
        tracking::SettingsKey key;
    } catch (const tracking::RegistryError&) {
        // KeepRunForAfter meets the same failure and reports it.
    }
}

// The caller must test Held() and keep the returned lock alive for as long as it uses the work
// files.
tracking::RunLock TakeRunLock() {
    const std::string programDir = tracking::ProgramWorkFolder();
    tracking::RunLock lock = tracking::RunLock::TryTake(programDir);
    if (!lock.Held()) PrintMessage(tracking::RunLockBusyText(programDir));
    return lock;
}

bool StoredRunWaiting() {
    std::string whyNot;
    try {
        tracking::SettingsKey key;
        // CheckStoredRun needs a stored run, so an empty store has to be ruled out first.
        if (tracking::ReadStoredRun(key).Kind() == tracking::ResumeKind::None) return false;
        // One that can never be finished would keep every run out: say how it goes.
        whyNot = CheckStoredRun(key).whyNot;
    } catch (const tracking::RegistryError&) {
        return false;  // no key, so nothing is stored
    }
    if (whyNot.empty()) {
        PrintMessage(kStoredRunWaiting);
    } else {
        PrintMessage("a stored run is waiting for its report, but it cannot be finished: " +
                     whyNot + "; " + DiscardHint());
    }
    return true;
}

bool KeepRunForAfter(const tracking::RunDescription& run, const tracking::WorkFileSet& files,
                     const core::IoError& failure) {
    // The report's own failure is printed first, whether or not storing then succeeds.
    PrintMessage(failure.Path() + ": " + failure.what());
    std::vector<tracking::DriveRow> rows;
    std::string why = WhyNotStorable(run, files, rows);
    if (why.empty()) {
        try {
            tracking::SettingsKey key;
            // Reached only when the fit was confirmed, which also means that rows is filled. A
            // registry failure joins the other reasons in why and ends in the same refusal.
            StoreRun(key, run, rows, true);
        } catch (const tracking::RegistryError& e) {
            why = e.what();
        }
    }
    if (!why.empty()) {
        PrintMessage("the run cannot be kept for a later report: " + why);
        return false;
    }
    PrintMessage("the run is stored; " + AfterHint(run, failure.Path()));
    return true;
}

}  // namespace cli
