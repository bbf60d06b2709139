/*
 * Prints the install summary of one JSON report. The whole text is built before standard output is
 * opened, so a report that cannot be read leaves only a message and kExitFailure, with no partial
 * summary.
 */
#include "cli/summary_command.h"

#include "cli/console_output.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "tracking/reports/summary_text.h"

#include <stdexcept>

namespace cli {

int RunSummary(const Args& args) {
    if (args.size() != 1) throw UsageError("expects one REPORT.json");
    std::vector<std::string> lines;
    try {
        lines = tracking::SummaryText(args[0]);
    } catch (const core::IoError& e) {
        // The path is added here for file errors only; other errors print their own text alone.
        PrintMessage(e.Path() + ": " + e.what());
        return kExitFailure;
    } catch (const std::runtime_error& e) {
        PrintMessage(e.what());
        return kExitFailure;
    }
    core::TextWriter out = core::TextWriter::StandardOutput();
    for (const std::string& line : lines) out.WriteLine(line);
    out.Close();
    return kExitOk;
}

}  // namespace cli
