#pragma once
// How a run of the console program ends, the same for track, before and after.

#include "tracking/control/after_outcome.h"
#include "tracking/model/run_description.h"

#include <string>

namespace cli {

// Ctrl+C ended the run before its report: says so; the exit code for it.
int AbortedRun();

// The report is written: says how many gaps each .reg file of the run holds,
// prints the report's full name on standard output and returns 0, unless
// Ctrl+C cut the registry comparison short while the report was written;
// then it says the report lacks the rest, which reports are marked incomplete
// and which files were not written, and returns the abort code.
int ReportWritten(const tracking::RunDescription& run, const tracking::AfterOutcome& outcome);

}  // namespace cli
