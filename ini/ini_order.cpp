#include "ini/ini_order.h"

#include "core/locale_compare.h"

namespace ini {
namespace {

struct LineParts {
    std::string_view section;
    std::string_view entry;  // empty for a section line
};

// A line that is not of the snapshot's form counts as a section line of its
// own text, so every line still has one place in the order.
LineParts Split(std::string_view line) {
    if (line.empty() || line.front() != '[') return {line, {}};
    size_t close = line.find(']');
    if (close == std::string_view::npos) return {line.substr(1), {}};
    return {line.substr(1, close - 1), line.substr(close + 1)};
}

}  // namespace

std::string SectionLine(std::string_view section) {
    return std::string("[").append(section).append("]");
}

std::string KeyLine(std::string_view section, std::string_view entry) {
    return SectionLine(section).append(entry);
}

int CompareIniLines(std::string_view a, std::string_view b) {
    // Whole lines cannot be compared as text: "[Mail Settings]" sorts below
    // "[Mail]key=..." because a blank sorts below "]", which would split the
    // [Mail] block. Comparing the section names first keeps every block whole.
    LineParts pa = Split(a);
    LineParts pb = Split(b);
    if (int bySection = core::LocaleCompare(pa.section, pb.section); bySection != 0) {
        return bySection;
    }
    if (pa.entry.empty() || pb.entry.empty()) {
        return static_cast<int>(!pa.entry.empty()) - static_cast<int>(!pb.entry.empty());
    }
    return core::LocaleCompare(pa.entry, pb.entry);
}

}  // namespace ini
