#pragma once
// The default report file name.

#include <string>

namespace tracking {

// programDir + the first of 0000.RPT, 0001.RPT, ... (at least four digits,
// no upper bound) that names no existing file.
std::string NextFreeReportName(const std::string& programDir);

// The report name at start-up: `current` when it is set (a resumed run's),
// otherwise the next free numbered name in programDir.
std::string ChooseDefaultReportName(const std::string& current, const std::string& programDir);

}  // namespace tracking
