#pragma once
// The work files of one run kept out of its own results and deleted at its
// end: every name the recorders wrote, in one order.

#include "core/change_record.h"
#include "core/lists.h"
#include "tracking/model/work_file_set.h"

#include <string>
#include <vector>

namespace tracking {

// Removes the work files' names from a file result list: for each work file,
// the first entry naming it (case ignored).
void DropWorkFiles(core::ResultList& list, const WorkFileSet& files);
// The same for the records of files added or changed.
void DropWorkFiles(core::ChangeRecords& records, const WorkFileSet& files);

// Deletes every work file of the run, ignoring failures.
void DeleteWorkFiles(const WorkFileSet& files);

// Every work file name of the run, in the order they are deleted: directory,
// registry and device snapshots of both phases, then the INI snapshots, and
// last the record of the quiet look.
std::vector<std::string> WorkFileNames(const WorkFileSet& files);

}  // namespace tracking
