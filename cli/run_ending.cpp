#include "cli/run_ending.h"

#include "cli/command.h"
#include "cli/console_output.h"
#include "core/abort.h"
#include "core/text_file.h"
#include "tracking/reg_file_writer.h"

namespace cli {

int AbortedRun() {
    PrintMessage("aborted, no report written");
    return kExitAborted;
}

int ReportWritten(const std::string& reportName) {
    EndStatusLine();
    if (core::AbortFlag() == -1) {
        // Ctrl+C while the report was written stops only the registry
        // comparison; the report is complete but for that, and must not pass
        // for a whole one.
        PrintMessage("aborted while comparing the registry; " + reportName +
                     " lacks the rest of the registry changes");
        return kExitAborted;
    }
    core::TextWriter out = core::TextWriter::StandardOutput();
    out.WriteLine(reportName);
    out.Close();
    return kExitOk;
}

void PrintRegFileGaps(const tracking::RunDescription& run) {
    for (const tracking::RegFileGapCount& file : tracking::RegFileGapCounts(run)) {
        const bool one = file.gaps == 1;
        PrintMessage(file.path + ": " + std::to_string(file.gaps) +
                     (one ? " gap: a value it does not put back, named in a ';' line"
                          : " gaps: values it does not put back, each named in a ';' line"));
    }
}

}  // namespace cli
