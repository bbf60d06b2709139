#pragma once
// The block of one watched INI file in the installation report.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/report_section.h"
#include "core/text_file.h"

#include <string_view>

namespace ini {

// "NO CHANGES MADE TO " + item + "..." and a blank line when all five lists
// are empty; otherwise "CHANGES MADE TO " + item + "..." and the sections of
// sections added (list 4), sections deleted (5), keys added (1), keys deleted
// (2) and keys changed (3). Raises IoError.
void WriteIniBlock(core::TextWriter& out, std::string_view item, const core::ResultList& list1,
                   const core::ResultList& list2, const core::ResultList& list3,
                   const core::ResultList& list4, const core::ResultList& list5);

// The same block from the INI file's change records.
void WriteIniBlock(core::TextWriter& out, std::string_view item,
                   const core::ChangeRecords& records);
// The same with each record rendered by `lines` in place of the usual lines.
void WriteIniBlock(core::TextWriter& out, std::string_view item, const core::ChangeRecords& records,
                   const core::RecordLines& lines);

}  // namespace ini
