#pragma once
// The fixed parts of the HTML report: its style sheet and its filter script.

#include <string_view>

namespace tracking {

extern const std::string_view kHtmlStyle;
extern const std::string_view kHtmlScript;

}  // namespace tracking
