#pragma once
// How a run of the console program ends, the same for track, before and after.

#include "tracking/after_outcome.h"

#include <string>

namespace cli {

// Ctrl+C ended the run before its report: says so; the exit code for it.
int AbortedRun();

// The report is written: prints its full name on standard output and returns
// 0, unless Ctrl+C cut the registry comparison short while the report was
// written; then it says the report lacks the rest, which reports are marked
// incomplete and which files were not written, and returns the abort code.
int ReportWritten(const std::string& reportName, const tracking::AfterOutcome& outcome);

}  // namespace cli
