#pragma once
// Where a run keeps its work files, its lock and its default reports: the
// program's own folder, as always, when it can be written; otherwise (an
// installed copy in Program Files, started without administrator rights)
// the user's own folder %LOCALAPPDATA%\Sentrix, made when missing. Both
// front ends take it from here, so they always meet the same run.

#include <string>

namespace tracking {

// The work folder for the programs in `programDir` (with a trailing
// backslash), with a trailing backslash. The program's folder when the
// per-user folder is unknown or cannot be made.
std::string WorkFolder(const std::string& programDir);

// The work folder of the running program, found once per process.
const std::string& ProgramWorkFolder();

// The per-user folder, with a trailing backslash; empty when LOCALAPPDATA is
// not set.
std::string PerUserWorkFolder();

// Whether a file can be made in `folder`: false only when the system refuses
// it for want of rights or on a write-protected medium.
bool FolderRefusesWriting(const std::string& folder);

}  // namespace tracking
