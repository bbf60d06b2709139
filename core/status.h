#pragma once
// The status routine every recorder and comparer takes: a caption line and a
// detail line, shown at once. It may be empty, and then nothing is shown.

#include <functional>
#include <string>

namespace core {

using StatusProc = std::function<void(const std::string& caption, const std::string& detail)>;

inline void ReportStatus(const StatusProc& status, const std::string& caption,
                         const std::string& detail) {
    if (status) status(caption, detail);
}

}  // namespace core
