#pragma once
// How a run of the console program ends, the same for track, before and after.

#include "tracking/run.h"

#include <string>

namespace cli {

// Ctrl+C ended the run before its report: says so; the exit code for it.
int AbortedRun();

// The report is written: prints its full name on standard output and returns
// 0, unless Ctrl+C cut the registry comparison short while the report was
// written; then it says the report lacks the rest and returns the abort code.
int ReportWritten(const std::string& reportName);

// Says, for each .reg file of the run that holds gaps, how many values it
// does not put back.
void PrintRegFileGaps(const tracking::RunDescription& run);

}  // namespace cli
