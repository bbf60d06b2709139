#pragma once
// The report's last block when background changes are set aside: every entry
// taken out of the main blocks, once, under the heading of the section it
// would have been in, each line ending with its reason.

#include "core/change_record.h"
#include "core/text_file.h"
#include "tracking/background/background_changes.h"
#include "tracking/model/run_description.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tracking {

struct SetAsideChanges {
    core::ChangeRecords disk;
    std::vector<std::pair<std::string, core::ChangeRecords>> ini;  // by INI file, those with any
    core::ChangeRecords registry;
    OverruledLines overruled;  // list lines that named changes kept in the blocks

    size_t Count() const;
};

// "NO BACKGROUND CHANGES SET ASIDE" and a blank line when there are none;
// otherwise a heading with the count of entries, then the disk sections, the
// blocks of the INI files and the registry sections. A line for each list
// line overruled follows the heading. Raises IoError.
void WriteSetAsideBlock(core::TextWriter& out, int trackMode, const SetAsideChanges& changes);

// What sets background changes aside, "a quiet look of N seconds, the list
// NAME" or either part; empty when the run sets none aside.
std::string BackgroundSetAsideBy(unsigned long quietLookSeconds, const std::string& listName);

// The header line that says what set background changes aside; empty when
// the run sets none aside.
std::string BackgroundHeaderLine(const RunDescription& run);

}  // namespace tracking
