/*
 * Writes each status to standard error and flushes it at once, so progress shows while the work
 * still runs.
 */
#include "cli/console_status.h"

#include <cstdio>

namespace cli {

void PrintStatus(const std::string& caption, const std::string& detail) {
    std::string line = caption;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!detail.empty()) line += " " + detail;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace cli
