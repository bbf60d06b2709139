/*
 * Settles the report name: a name already set is kept, otherwise numbers are tried from 0 until
 * one is free.
 */
#include "tracking/model/report_name.h"

#include <windows.h>

#include <cstdio>

namespace tracking {

std::string NextFreeReportName(const std::string& programDir) {
    for (unsigned long n = 0;; ++n) {
        char name[32];
        // The 4 is a minimum width: 7 gives 0007.RPT, 12345 gives 12345.RPT.
        std::snprintf(name, sizeof name, "%.4lu.RPT", n);
        std::string candidate = programDir + name;
        if (::GetFileAttributesA(candidate.c_str()) == INVALID_FILE_ATTRIBUTES) return candidate;
    }
}

std::string ChooseDefaultReportName(const std::string& current, const std::string& programDir) {
    return current.empty() ? NextFreeReportName(programDir) : current;
}

}  // namespace tracking
