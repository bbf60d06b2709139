#pragma once
// The default report file name.

#include <string>

namespace tracking {

// programDir + the first of 0000.RPT, 0001.RPT, ... (at least four digits,
// no upper bound) that names no existing file.
std::string NextFreeReportName(const std::string& programDir);

}  // namespace tracking
