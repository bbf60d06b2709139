#pragma once
// The directory snapshot: every entry of the watched trees, one line each.

#include "core/lists.h"
#include "core/status.h"
#include "files/listing_ahead.h"

#include <string>

namespace files {

// Writes the snapshot of every watched root to snapshotPath (created or
// replaced): per root the line "0" + root, then each entry as level byte,
// four stamp bytes and name, folders followed by their content; a folder
// that is another of the watched roots (by identity, however it is spelt)
// is written but not entered, its content being that root's. Takes over
// and releases watchList. An abort leaves a partial file and returns
// normally. Raises core::IoError when the file cannot be created or written.
// Folders are listed ahead on other threads as `ahead` says (by default as
// the machine allows); the file is the same whatever it says.
void RecordDirectories(const std::string& snapshotPath, core::WatchList watchList,
                       const core::StatusProc& status, ListingAhead ahead = MachineListingAhead());

}  // namespace files
