#include "tracking/model/report_name.h"

#include "core/file_exists.h"

#include <cstdio>

namespace tracking {

std::string NextFreeReportName(const std::string& programDir) {
    for (unsigned long n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%.4lu.RPT", n);
        std::string candidate = programDir + name;
        if (!core::IsExistingName(candidate)) return candidate;
    }
}

std::string ChooseDefaultReportName(const std::string& current, const std::string& programDir) {
    return current.empty() ? NextFreeReportName(programDir) : current;
}

}  // namespace tracking
