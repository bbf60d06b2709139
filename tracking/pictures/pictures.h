#pragma once
// The pictures of one phase: the directory picture (disk-contents mode), the
// watched INI files with SYSTEM.INI's device lines, and the registry.

#include "tracking/model/run_description.h"
#include "tracking/model/work_file_set.h"

namespace tracking {

// Records every picture of the phase into its work files. False when the run
// was aborted at a checkpoint. Raises IoError when a work file fails. The
// registry's full data (the phase's side file) is kept when a .reg file of
// the run restores `side`: the phase itself, or the before side for the
// control pictures of a quiet look, which become the before-pictures.
bool RecordPictures(const RunDescription& run, const WorkFileSet& files, Phase phase);
bool RecordPictures(const RunDescription& run, const WorkFileSet& files, Phase phase, Phase side);

}  // namespace tracking
