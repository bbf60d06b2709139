#pragma once
// The comparison of one INI file's before- and after-snapshot.

#include "core/change_record.h"
#include "core/lists.h"

#include <string>

namespace ini {

// Empties the five lists, then merges the two snapshots in one forward pass:
// key lines only after go to keysAdded, only before to keysDeleted; a key
// both hold with different values goes to keysChanged as the before line +
// " to " + the new value; section lines only after or only before go to
// sectionsAdded or sectionsDeleted. Raises IoError when a snapshot cannot be
// opened or read (the before-snapshot is opened first), core::CorruptSnapshot
// when one is not an INI snapshot; the lists then hold what was found so far.
void CompareIniFiles(const std::string& beforePath, const std::string& afterPath,
                     core::ResultList& keysAdded, core::ResultList& keysDeleted,
                     core::ResultList& keysChanged, core::ResultList& sectionsAdded,
                     core::ResultList& sectionsDeleted);

// The same merge as change records of the INI file `item`, in merge order:
// IniSection or IniKey records, added, deleted or changed (old value, new
// value). Empties `records` first; raises as above.
void CompareIniRecords(const std::string& beforePath, const std::string& afterPath,
                       std::string_view item, core::ChangeRecords& records);

}  // namespace ini
