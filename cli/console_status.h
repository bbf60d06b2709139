#pragma once
// The console's status routine.

#include <string>

namespace cli {

// One line on standard error per call: the caption (trailing blanks dropped),
// then a blank and the detail when there is one.
void PrintStatus(const std::string& caption, const std::string& detail);

}  // namespace cli
