#pragma once
// The capture of a run's files: copies of every file it added or changed,
// one subfolder per watched root, with a manifest of the copies and a
// script that deletes what was added.

#include "core/change_record.h"
#include "core/lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace tracking {

inline constexpr std::string_view kCaptureManifestName = "manifest.json";
inline constexpr std::string_view kCaptureUndoScriptName = "undo.cmd";

// The subfolder of the capture that holds a root's files: the root's path
// with ":" left out and "\" made "_" ("c:\" is "c", "d:\Apps\Tools" is
// "d_Apps_Tools"), with "~2", "~3", ... for a name taken by an earlier root.
std::vector<std::string> CaptureSubfolders(const core::WatchList& roots);

// Captures the disk block's records into `folder` (created as needed):
// copies the added and changed files, then writes manifest.json (each copy's
// path, size, times, attributes and SHA-256, or why no copy was made; the
// entries undo.cmd cannot restore) and undo.cmd. A file that cannot be read
// is listed with its reason. When `leftOut` file changes were set aside as
// background (not in `diskRecords`), manifest.json ("setAside") and a rem
// line of undo.cmd say so. Raises IoError for a file of the capture itself
// that cannot be written.
void CaptureFiles(const std::string& folder, const core::WatchList& roots,
                  const core::ChangeRecords& diskRecords, size_t leftOut = 0);

}  // namespace tracking
