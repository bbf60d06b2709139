#pragma once
// The comparison of two directory snapshots in one forward pass each.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/status.h"

#include <string>

namespace files {

// Empties added, deleted and changed, then merges the two snapshots: entries
// only in the after snapshot go to added, entries only in the before one to
// deleted, entries in both whose stamps differ to changed; full paths, in
// snapshot order, a folder before its content. An abort returns normally
// with what was found so far. Raises core::IoError when a snapshot cannot be
// opened or read, core::CorruptSnapshot when one is not a directory snapshot.
void CompareDirectories(const std::string& beforePath, const std::string& afterPath,
                        core::ResultList& added, core::ResultList& deleted,
                        core::ResultList& changed, const core::StatusProc& status);

// The same merge as change records: FileOrFolder, Added / Deleted / Changed,
// the path, its watched root, and the stamps of the sides that hold the
// entry as eight hex digits. Empties `records` first.
void CompareDirectoryRecords(const std::string& beforePath, const std::string& afterPath,
                             core::ChangeRecords& records, const core::StatusProc& status);

// Removes every line whose file name is one of the Windows swap and registry
// hive files (386SPART.PAR, WIN386.SWP, PAGEFILE.SYS, USER.DAT, USER.DA0,
// SYSTEM.DAT, SYSTEM.DA0; case significant). The rest keep their order.
void RemoveSystemFiles(core::ResultList& list);
// The same for the records of files added or changed; deleted ones are news
// and stay.
void RemoveSystemFiles(core::ChangeRecords& records);

}  // namespace files
