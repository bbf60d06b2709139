#pragma once
// The installation report: a plain-text file written once, start to end, and
// when the run names them its JSON and HTML companions, from the same records.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/text_file.h"
#include "tracking/reports/report_date.h"
#include "tracking/model/run_description.h"
#include "tracking/model/work_file_set.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace tracking {

// The report's last line when the registry comparison was stopped by an abort.
inline constexpr std::string_view kRegistryComparisonStopped =
    "REGISTRY COMPARISON STOPPED: the registry changes listed above are incomplete.";

// Writes the report file named by the run (and the other outputs it names):
// the header and the disk block from its records, then the DOS lines, or
// each INI file's block and the registry block, running those comparisons as
// it goes; each block's records are let go before the next is compared.
// Every output is written under its temporary name (tracking/reports/output_staging.h)
// and all are put in place together at the end. A registry comparison cut
// short by an abort ends the text report with kRegistryComparisonStopped,
// marks the JSON and HTML reports incomplete, and writes no .reg file and no
// capture. Raises IoError naming the output that failed (its destination);
// then no output is put in place and no temporary is left.
void WriteReport(const RunDescription& run, const WorkFileSet& files,
                 core::ChangeRecords& diskRecords);

// True when the abort flag is set once the report of a non-DOS run is under
// way: the registry comparison was cut short.
bool RegistryComparisonStopped(const RunDescription& run);

// The header block, ending with its blank line.
void WriteReportHeader(core::TextWriter& out, const RunDescription& run);
void WriteReportHeader(core::TextWriter& out, const RunDescription& run, const SYSTEMTIME& local);

}  // namespace tracking
