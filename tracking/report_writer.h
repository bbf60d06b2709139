#pragma once
// The installation report: a plain-text file written once, start to end, and
// when the run names them its JSON and HTML companions, from the same records.

#include "core/change_record.h"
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

// Creates the report file named by the run (and the JSON and HTML reports it
// names), writes the header and the disk block from its records, then the
// DOS lines, or each INI file's block and the registry block, running those
// comparisons as it goes; each block's records are let go before the next
// is compared; a registry comparison cut short by an abort ends the text
// report with kRegistryComparisonStopped. Raises IoError; the files keep what
// was written before a failure.
void WriteReport(const RunDescription& run, const WorkFileSet& files,
                 core::ChangeRecords& diskRecords);

// True when `path` is one of the files WriteReport writes for the run (a
// file in its capture folder included): a failure there loses the report,
// not the run.
bool IsReportOutput(const RunDescription& run, const std::string& path);

// The JSON and HTML reports and the .reg files of a run whose report failed
// go as the text report goes (DiscardPartialReport: removed, or emptied when
// a file of that name was there before), and the HTML report's part file
// with them. A capture folder stays: its copies are the files themselves.
void DiscardCompanionReports(const RunDescription& run, bool jsonExisted, bool htmlExisted,
                             bool redoExisted = false, bool undoExisted = false);

// The header block, ending with its blank line.
void WriteReportHeader(core::TextWriter& out, const RunDescription& run);
void WriteReportHeader(core::TextWriter& out, const RunDescription& run, const SYSTEMTIME& local);

}  // namespace tracking
