#pragma once
// One block of a run's report as records, and the sections each block shows,
// for the reports that are written beside the text report.

#include "core/change_record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

enum class BlockKind { Disk, Ini, Registry };

struct ReportBlock {
    BlockKind kind = BlockKind::Disk;
    std::string item;       // the INI file as listed; empty for the other blocks
    bool fileTime = false;  // a disk block of file-time mode
    const core::ChangeRecords& records;
    bool setAside = false;  // the block's background changes, set aside
    // In a main block: how many entries of its kind were set aside as
    // background changes instead of shown in it.
    size_t leftOut = 0;
};

// One section of a block, in the order the text report prints them.
struct BlockSection {
    std::string title;
    core::RecordFilter belongs;
};

// The sections of a block: the disk block's added, deleted and changed
// entries (or the one section of file-time mode), an INI file's sections and
// keys added and deleted and keys changed, the registry's keys added and
// deleted and values changed, added and deleted.
std::vector<BlockSection> SectionsOf(const ReportBlock& block);

// "disk", "ini" or "registry".
std::string_view BlockName(BlockKind kind);

// The lines the text report prints for a record of a block.
std::vector<std::string> ReportLinesOf(BlockKind kind, const core::ChangeRecord& record);

}  // namespace tracking
