#pragma once
// Checks on the report file's name and place, made before a run records
// anything.

#include "tracking/model/device_name.h"
#include "tracking/model/work_file_set.h"

#include <string>

namespace tracking {

// The drive of a full path ("Q:") when the system has no such drive; empty
// for a drive that exists and for a path without a drive letter (\\server\share).
std::string MissingDriveOf(const std::string& path);

// The run's work file that `path` names (case ignored, its folder however
// spelt), or empty when it names none.
std::string WorkFileNamedBy(const std::string& path, const WorkFileSet& files);

// Makes sure the report can be written at `path` without changing anything:
// a new file is created and deleted again; an existing file is opened for
// writing and left as it is. Returns whether a file existed there. Raises
// IoError (naming `path`) when the file cannot be created or opened for
// writing: a missing folder, no right to write, a file another program holds.
bool ProbeReportDestination(const std::string& path);

// Makes sure a capture folder can take the copies without replacing
// anything: a new folder is made and removed again; an existing one must be
// empty. Returns why the folder is refused ("is a file", "is not empty"),
// or empty. Raises IoError naming the folder when it cannot be made.
std::string ProbeCaptureFolder(const std::string& folder);

}  // namespace tracking
