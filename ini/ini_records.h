#pragma once
// INI snapshot lines as change records, and the report lines of those records.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/report_section.h"

#include <array>

#include <string>
#include <string_view>

namespace ini {

// Key and value are taken from at most this many characters after the first "]".
inline constexpr size_t kTailLength = 255;

// A snapshot line ("[Section]" or "[Section]Key=Value") as a record of the
// given change: the path is the line up to the "=" that the comparison
// reads (the whole line when it finds none), the value the rest; the value
// goes to newData for an addition and to oldData otherwise.
core::ChangeRecord EntryRecord(std::string_view line, core::Change change, std::string_view item);

// The report line of an INI record: the snapshot line for an addition or a
// deletion; the before line + " to " + the new value for a change.
void IniLines(const core::ChangeRecord& record, const core::LineSink& sink);
std::string IniLine(const core::ChangeRecord& record);

// The five lists of an INI file's block rendered from its records: keys
// added, keys deleted, keys changed, sections added, sections deleted.
using IniLists = std::array<core::ResultList, 5>;
IniLists IniListsOf(const core::ChangeRecords& records);
// The same with each record rendered by `lines` in place of IniLines.
IniLists IniListsOf(const core::ChangeRecords& records, const core::RecordLines& lines);

// The section name of an INI record's path: between its "[" and first "]".
std::string_view SectionOf(std::string_view path);

}  // namespace ini
