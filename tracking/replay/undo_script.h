#pragma once
// undo.cmd: the capture's batch script that deletes what the install added
// (deepest first, a folder only when empty) and names what it cannot restore,
// in the code page cmd reads it in.

#include "core/change_record.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tracking {

// An added entry of the disk block, and whether it is a folder.
struct UndoEntry {
    const core::ChangeRecord* record = nullptr;
    bool folder = false;
};

// How the capture's files name a change: "added or changed", or the change's name.
std::string CaptureChangeText(core::Change change);

// Writes the script to `path`: deletes the `added` entries, echoes the `kept`
// ones (changed and deleted) as not restored, and, when `leftOut` file
// changes were set aside as background, says so in a rem line. Raises IoError.
void WriteUndoScript(const std::string& path, std::vector<UndoEntry> added,
                     const std::vector<const core::ChangeRecord*>& kept, size_t leftOut);

}  // namespace tracking
