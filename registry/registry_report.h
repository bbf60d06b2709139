#pragma once
// The registry block of the installation report.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/report_section.h"

#include <array>
#include "core/text_file.h"

namespace registry {

// "NO CHANGES IN Registry" and a blank line when all five lists are empty;
// otherwise the sections of keys added, keys deleted, values changed, values
// added and values deleted, in that order. Raises IoError.
void WriteRegistryBlock(core::TextWriter& out, const core::ResultList& keysAdded,
                        const core::ResultList& keysDeleted, const core::ResultList& valuesChanged,
                        const core::ResultList& valuesAdded, const core::ResultList& valuesDeleted);

// The same block from the registry's change records.
void WriteRegistryBlock(core::TextWriter& out, const core::ChangeRecords& records);
// The same with each record rendered by `lines` in place of RegistryLines.
void WriteRegistryBlock(core::TextWriter& out, const core::ChangeRecords& records,
                        const core::RecordLines& lines);

// The report lines of a registry record: a key's path; a value added or
// deleted as path="data"; a value changed as two lines, its key's path and
// a message chosen by the before side's type.
void RegistryLines(const core::ChangeRecord& record, const core::LineSink& sink);

// The five lists of the block (keys added, keys deleted, values changed,
// values added, values deleted) rendered from the records.
using RegistryLists = std::array<core::ResultList, 5>;
RegistryLists RegistryListsOf(const core::ChangeRecords& records);
RegistryLists RegistryListsOf(const core::ChangeRecords& records, const core::RecordLines& render);

}  // namespace registry
