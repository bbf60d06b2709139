#pragma once
// The install summary of a JSON report as text, for sentrix-cli summary.

#include <string>
#include <vector>

namespace tracking {

// Reads the JSON report at `path` (its changes are skipped as they are read)
// and gives its summary: one line per category with its count, then each
// item indented with its change, name and path, and its fields below it.
// Raises IoError when the file cannot be opened, std::runtime_error when it
// is not a JSON report of schema version 1.
std::vector<std::string> SummaryText(const std::string& path);

}  // namespace tracking
