#pragma once
// The installation report: a plain-text file written once, start to end.

#include "core/lists.h"
#include "core/text_file.h"
#include "tracking/report_date.h"
#include "tracking/run.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace tracking {

// The report's last line when the registry comparison was stopped by an abort.
inline constexpr std::string_view kRegistryComparisonStopped =
    "REGISTRY COMPARISON STOPPED: the registry changes listed above are incomplete.";

// Creates the report file named by the run, writes the header and the disk
// block from lists 1 to 3, then the DOS lines, or each INI file's block and
// the registry block, running those comparisons as it goes (they reuse the
// lists); a registry comparison cut short by an abort ends the report with
// kRegistryComparisonStopped. Raises IoError; the file keeps what was written
// before a failure.
void WriteReport(const RunDescription& run, const WorkFileSet& files, core::ResultLists& lists);

// The header block, ending with its blank line.
void WriteReportHeader(core::TextWriter& out, const RunDescription& run);

}  // namespace tracking
