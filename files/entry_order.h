#pragma once
// The one order of the entries of a folder, shared by the recorder's sort
// and the comparer's merge so that the two can never disagree.

#include <string_view>

namespace files {

// Negative, zero or positive as name a sorts below, equal to or above b:
// the locale comparison, case ignored. Identical bytes are equal without
// asking the system.
int CompareNames(std::string_view a, std::string_view b);

}  // namespace files
