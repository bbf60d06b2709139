#pragma once
// File-time mode: one walk of the watched trees for what is newer than the
// start of the install program.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/status.h"
#include "files/listing_ahead.h"

#include <windows.h>

namespace files {

// Appends to result (not emptied first) the full path of every file and
// folder below the watched roots whose creation or last-write time is later
// than startTime (UTC), in the order of the walk; a folder before its content.
// Folders whose names begin with "." are skipped with their content; missing
// or unreadable folders give nothing. Takes over and releases watchList. An
// abort stops after the current root and returns normally. Folders are
// listed ahead on other threads as `ahead` says; the result is the same.
void ScanFileTimes(core::ResultList& result, FILETIME startTime, core::WatchList watchList,
                   const core::StatusProc& status, ListingAhead ahead = MachineListingAhead());

// The same walk as change records (FileOrFolder, AddedOrChanged, the path
// and its watched root), appended to `records`.
void ScanFileTimeRecords(core::ChangeRecords& records, FILETIME startTime,
                         core::WatchList watchList, const core::StatusProc& status,
                         ListingAhead ahead = MachineListingAhead());

}  // namespace files
