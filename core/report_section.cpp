/*
 * Writes report sections from a ready list or straight from change records. The record form goes
 * through the records twice, since the heading carries a count that must be known before the first
 * line.
 */
#include "core/report_section.h"

#include <string>

namespace core {

void WriteSection(TextWriter& out, const ResultList& list, std::string_view heading) {
    if (list.empty()) return;
    out.WriteLine(std::string(heading) + "(" + std::to_string(list.size()) + ")");
    for (const std::string& entry : list) out.WriteLine(entry);
    out.WriteLine("");
}

void WriteSection(TextWriter& out, const ChangeRecords& records, const RecordFilter& belongs,
                  std::string_view heading, const RecordLines& lines, size_t linesEach) {
    size_t count = 0;
    // Three picked records with linesEach 2 count as 6, so `lines` must send exactly linesEach
    // lines for each record or the heading is wrong.
    for (const ChangeRecord& record : records) count += belongs(record) ? linesEach : 0;
    if (count == 0) return;
    out.WriteLine(std::string(heading) + "(" + std::to_string(count) + ")");
    const LineSink write = [&out](const std::string& line) { out.WriteLine(line); };
    for (const ChangeRecord& record : records) {
        // Asked a second time here: `belongs` must answer as it did while counting.
        if (belongs(record)) lines(record, write);
    }
    out.WriteLine("");
}

ResultList SectionLines(const ChangeRecords& records, const RecordFilter& belongs,
                        const RecordLines& lines) {
    ResultList list;
    const LineSink add = [&list](const std::string& line) { list.push_back(line); };
    for (const ChangeRecord& record : records) {
        if (belongs(record)) lines(record, add);
    }
    return list;
}

}  // namespace core
