#pragma once
// The one text order of every snapshot sort and every merge: the user's
// default locale with case ignored.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Negative, zero or positive as a sorts below, equal to or above b.
int LocaleCompare(std::string_view a, std::string_view b);

inline bool LocaleLess(std::string_view a, std::string_view b) { return LocaleCompare(a, b) < 0; }
inline bool LocaleEqual(std::string_view a, std::string_view b) { return LocaleCompare(a, b) == 0; }

// Stable sort of a list of texts by LocaleCompare.
void LocaleSort(std::vector<std::string>& texts);

}  // namespace core
