#pragma once
// The one order of INI snapshot lines. The recorder sorts with it and the
// comparer merges with it, so the two always agree.

#include <string>
#include <string_view>

namespace ini {

// "[" + section + "]"
std::string SectionLine(std::string_view section);
// "[" + section + "]" + entry, where entry is key + "=" + value
std::string KeyLine(std::string_view section, std::string_view entry);

// Negative, zero or positive as line a sorts below, equal to or above line b:
// by section name (the text between "[" and the first "]"), a section's own
// line before its key lines, then by key + "=" + value; every part with the
// locale comparison, case ignored.
int CompareIniLines(std::string_view a, std::string_view b);

inline bool IniLineLess(std::string_view a, std::string_view b) {
    return CompareIniLines(a, b) < 0;
}

}  // namespace ini
