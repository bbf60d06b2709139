#include "cli/run_ending.h"

#include "cli/command.h"
#include "cli/console_output.h"
#include "core/text_file.h"

namespace cli {

int AbortedRun() {
    PrintMessage("aborted, no report written");
    return kExitAborted;
}

int ReportWritten(const std::string& reportName, const tracking::AfterOutcome& outcome) {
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
    core::TextWriter out = core::TextWriter::StandardOutput();
    out.WriteLine(reportName);
    out.Close();
    return kExitOk;
}

}  // namespace cli
