#pragma once
// One tracking run in two phases over its description: the before-pictures
// (and the quiet look), then the after-pictures and the report.

#include "tracking/model/run_description.h"
#include "tracking/model/work_file_set.h"

namespace tracking {

enum class PhaseEnd { Completed, Aborted };

// Records the before-pictures and takes StartTime, then takes the run's quiet
// look when it has one (RunQuietLook). Aborted when the abort flag is set at
// a checkpoint. Raises IoError when a work file fails.
PhaseEnd RunBeforePhase(RunDescription& run, const WorkFileSet& files);

// Records the after-pictures, compares and writes the report file. Aborted
// (no report file) when the abort flag is set at a checkpoint before the
// report. Raises IoError when a work file or the report fails.
PhaseEnd RunAfterPhase(const RunDescription& run, const WorkFileSet& files);

}  // namespace tracking
