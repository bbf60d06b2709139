#pragma once
// One section of the installation report.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/text_file.h"

#include <string_view>

namespace core {

// Nothing for an empty list; otherwise heading + "(" + count + ")", every
// entry on a line of its own, and a blank line. Raises IoError.
void WriteSection(TextWriter& out, const ResultList& list, std::string_view heading);

// Renders a record as its report lines.
using RecordLines = std::function<void(const ChangeRecord&, const LineSink&)>;

// The same section from the records that `belongs` picks, each rendered by
// `lines` as linesEach lines: the count is of lines, as the lists had it.
// Raises IoError.
void WriteSection(TextWriter& out, const ChangeRecords& records, const RecordFilter& belongs,
                  std::string_view heading, const RecordLines& lines, size_t linesEach = 1);

// The lines of the records that `belongs` picks, in order, as a result list.
ResultList SectionLines(const ChangeRecords& records, const RecordFilter& belongs,
                        const RecordLines& lines);

}  // namespace core
