#pragma once
// The disk block of the installation report, for the report writer and for
// sentrix-cli alike.

#include "core/change_record.h"
#include "core/lists.h"
#include "core/report_section.h"
#include "core/text_file.h"

namespace files {

inline constexpr int kFileTimeMode = 0;
inline constexpr int kDiskContentsMode = 1;

// "NO CHANGES IN TRACKED DISKS" and a blank line when there are no records;
// otherwise in file-time mode (trackMode 0) every record as added or
// changed, in disk-contents mode the sections of added, deleted and changed
// entries. Raises core::IoError.
void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ChangeRecords& records);
// The same with each record rendered by `lines` in place of DiskLines.
void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ChangeRecords& records,
                    const core::RecordLines& lines);

// The same from lists of full paths: list1 added (or, in file-time mode,
// added or changed), list2 deleted, list3 changed.
void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ResultList& list1,
                    const core::ResultList& list2, const core::ResultList& list3);

// A file record's report line: its full path.
void DiskLines(const core::ChangeRecord& record, const core::LineSink& sink);

}  // namespace files
