#pragma once
// sentrix-cli summary: what the install registered, from a JSON report.

#include "cli/command.h"

namespace cli {

// summary REPORT.json: prints the report's install summary.
int RunSummary(const Args& args);

}  // namespace cli
