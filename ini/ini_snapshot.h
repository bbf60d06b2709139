#pragma once
// INI snapshots: every section and every key with its value of one INI file,
// as the Windows profile-string service reads them, one line each, sorted in
// the order of ini_order.h.

#include "core/status.h"

#include <string>
#include <string_view>

namespace ini {

// workDir + iniName's file name with its extension (from the last ".") replaced
// by suffix cut to 4 characters; a name without "." gets the suffix appended.
std::string IniSnapshotName(std::string_view workDir, std::string_view iniName,
                            std::string_view suffix);

// iniName unchanged when it has a folder part; a bare name lies in the Windows folder.
std::string IniFullPath(std::string_view iniName);

// Shows the status line, asks the abort check, and snapshots the INI file into
// IniSnapshotName(workDir, iniName, suffix). A missing INI file writes nothing
// and leaves an earlier snapshot alone; an abort reads and writes nothing.
// Raises IoError when the snapshot cannot be written.
void RecordIniFile(const std::string& iniName, const std::string& workDir, std::string_view suffix,
                   const core::StatusProc& status);

// RecordIniFile with the snapshot's full name given.
void RecordIniFileTo(const std::string& iniName, const std::string& snapshotPath,
                     const core::StatusProc& status);

// Writes the snapshot of the INI file at iniPath into snapshotPath, replacing
// it. Raises IoError when the snapshot cannot be written.
void WriteIniSnapshot(const std::string& iniPath, const std::string& snapshotPath);

}  // namespace ini
