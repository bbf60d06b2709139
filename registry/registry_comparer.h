#pragma once
// The registry comparer: merges a before and an after snapshot in one forward
// pass and lists the keys and values added, deleted and changed.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/status.h"

#include <string>

namespace registry {

// Empties the five lists, then fills them in the order the merge meets the
// changes: keys added, keys deleted, values changed (two lines each: the key's
// path, then a message), values added and values deleted (path="data").
// Returns early, keeping what was found, when the abort check says so.
// Raises IoError when a snapshot cannot be opened or read, and CorruptSnapshot
// ("Stored Registry data is corrupted") for a damaged one; the lists then keep
// what was found so far.
void CompareRegistry(const std::string& beforePath, const std::string& afterPath,
                     core::ResultList& keysAdded, core::ResultList& keysDeleted,
                     core::ResultList& valuesChanged, core::ResultList& valuesAdded,
                     core::ResultList& valuesDeleted, const core::StatusProc& status);

// The same merge as change records, in merge order: RegistryKey records
// added or deleted, RegistryValue records added, deleted, changed (the data
// text differs) or type changed (the same data text in another type), each
// with its root, value name, and each side's type number and data text.
// Empties `records` first; raises and returns early as above.
void CompareRegistryRecords(const std::string& beforePath, const std::string& afterPath,
                            core::ChangeRecords& records, const core::StatusProc& status);

}  // namespace registry
