#pragma once
// One section of the installation report.

#include "core/lists.h"
#include "core/text_file.h"

#include <string_view>

namespace core {

// Nothing for an empty list; otherwise heading + "(" + count + ")", every
// entry on a line of its own, and a blank line. Raises IoError.
void WriteSection(TextWriter& out, const ResultList& list, std::string_view heading);

}  // namespace core
