#pragma once
// The disk block of the installation report, for the report writer and for
// sentrix-cli alike.

#include "core/lists.h"
#include "core/text_file.h"

namespace files {

inline constexpr int kFileTimeMode = 0;
inline constexpr int kDiskContentsMode = 1;

// "NO CHANGES IN TRACKED DISKS" and a blank line when the three lists are
// empty; otherwise in file-time mode (trackMode 0) list1 as added or
// changed, in disk-contents mode list1 added, list2 deleted, list3 changed,
// each as a report section. Raises core::IoError.
void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ResultList& list1,
                    const core::ResultList& list2, const core::ResultList& list3);

}  // namespace files
