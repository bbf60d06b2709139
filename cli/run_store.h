#pragma once
// A console run stored the way the window's two-phase pause and close store
// it, so that `sentrix-cli after` or the window can finish it.

#include "core/io_error.h"
#include "core/lists.h"
#include "tracking/model/drive_rows.h"
#include "tracking/model/run_description.h"
#include "tracking/control/run_lock.h"
#include "tracking/settings/settings_key.h"
#include "tracking/model/work_file_set.h"

#include <string>
#include <vector>

namespace cli {

// The machine's drive rows with the watched roots put on them as the window
// has them: a drive root makes its row YES, a folder DIR>; every other row
// is NO with its drive root. Raises UsageError for a root on no listed drive
// and for two roots on one drive (a row holds one).
std::vector<tracking::DriveRow> RowsWatching(const core::WatchList& roots,
                                             std::vector<tracking::DriveRow> rows);

// The INI list as the store gives it back: in the window's list order, each
// file once.
std::vector<std::string> StorableIniList(std::vector<std::string> iniFiles);

// Stores a run whose before-pictures are taken as a two-phase pause
// (tracking::StoreRun), its INI list as the store gives it back; with
// `storeExeType` also "ExeType". The skip boxes are left as they are.
// Raises RegistryError, after erasing the "Survival" values written so far.
void StoreRun(tracking::SettingsKey& key, const tracking::RunDescription& run,
              const std::vector<tracking::DriveRow>& rows, bool storeExeType);

// Creates the settings key when it is missing. A run that may be stored
// calls it before its first picture: the key's own line lies outside what the
// registry recorder leaves out, so a key made between the pictures would be
// reported as added. A key that cannot be made is left to the store, which
// then says so.
void EnsureSettingsKey();

// The text said when a new run is refused because a stored one waits.
inline constexpr const char* kStoredRunWaiting =
    "a stored run is waiting for its report; 'sentrix-cli after' finishes it";

// The run lock of the program's folder, taken for a run that records into
// the work files; when another run holds it, says so on standard error and
// holds nothing.
tracking::RunLock TakeRunLock();

// True, and said on standard error, when a stored run waits for its report:
// a new run would overwrite that run's work files, so none may start. One
// that cannot be finished is said with its reason and how to discard it.
bool StoredRunWaiting();

// After a report that could not be written: stores the run, if its watched
// roots and INI files fit the store, so that `sentrix-cli after --report
// FILE` can finish it, and says so on standard error. False when it could
// not be stored (also said); the caller then deletes the work files.
bool KeepRunForAfter(const tracking::RunDescription& run, const tracking::WorkFileSet& files,
                     const core::IoError& failure);

}  // namespace cli
