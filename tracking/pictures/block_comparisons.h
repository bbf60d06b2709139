#pragma once
// The comparisons of one run's pictures, block by block: the after-phase
// compares the before-pictures with the after-pictures for the report, and a
// quiet look compares them with the control pictures.

#include "core/change_record.h"
#include "tracking/model/run_description.h"
#include "tracking/model/work_file_set.h"

namespace tracking {

// The disk's records: in disk-contents mode the two directory pictures
// compared, in file-time mode the files written since the run's StartTime;
// system files and the run's own work files left out.
void CompareDisk(const RunDescription& run, const WorkFileSet& files, core::ChangeRecords& records);

// One watched INI file's records, its device lines included.
void CompareIni(const RunDescription& run, const IniWorkFiles& ini, core::ChangeRecords& records);

// The registry's records.
void CompareRegistry(const RunDescription& run, const WorkFileSet& files,
                     core::ChangeRecords& records);

}  // namespace tracking
