#include "core/report_section.h"

#include <string>

namespace core {

void WriteSection(TextWriter& out, const ResultList& list, std::string_view heading) {
    if (list.empty()) return;
    out.WriteLine(std::string(heading) + "(" + std::to_string(list.size()) + ")");
    for (const std::string& entry : list) out.WriteLine(entry);
    out.WriteLine("");
}

}  // namespace core
