#include "cli/run_ending.h"

#include "cli/command.h"
#include "cli/console_output.h"
#include "core/text_file.h"
#include "tracking/replay/reg_file_writer.h"

namespace cli {

int AbortedRun() {
    PrintMessage("aborted, no report written");
    return kExitAborted;
}

namespace {

// Says, for each .reg file of the run that holds gaps, how many values it
// does not put back.
void PrintRegFileGaps(const tracking::RunDescription& run) {
    for (const tracking::RegFileGapCount& file : tracking::RegFileGapCounts(run)) {
        const bool one = file.gaps == 1;
        PrintMessage(file.path + ": " + std::to_string(file.gaps) +
                     (one ? " gap: a value it does not put back, named in a ';' line"
                          : " gaps: values it does not put back, each named in a ';' line"));
    }
}

}  // namespace

int ReportWritten(const tracking::RunDescription& run, const tracking::AfterOutcome& outcome) {
    const std::string& reportName = run.reportName;
    EndStatusLine();
    if (outcome.end == tracking::AfterOutcome::End::Incomplete) {
        // Ctrl+C while the report was written stops only the registry
        // comparison; the report is complete but for that, and must not pass
        // for a whole one.
        PrintMessage("aborted while comparing the registry; " + reportName +
                     " lacks the rest of the registry changes");
        for (const tracking::RunOutput& output : outcome.written) {
            if (output.kind == tracking::OutputKind::Json ||
                output.kind == tracking::OutputKind::Html)
                PrintMessage(output.path + " is marked incomplete");
        }
        for (const tracking::RunOutput& output : outcome.leftOut) {
            PrintMessage(output.path + " is not written: a partial one would act on only " +
                         "some of the changes");
        }
        return kExitAborted;
    }
    PrintRegFileGaps(run);
    core::TextWriter out = core::TextWriter::StandardOutput();
    out.WriteLine(reportName);
    out.Close();
    return kExitOk;
}

}  // namespace cli
