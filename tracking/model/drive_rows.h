#pragma once
// The drive rows of the DriveChoices page as data: one per listed drive, in
// letter order, with its state and the folder it watches.

#include "core/lists.h"

#include <functional>
#include <string>
#include <vector>

namespace tracking {

inline constexpr int kDriveNo = 0;
inline constexpr int kDriveYes = 1;
inline constexpr int kDriveDir = 2;

struct DriveRow {
    char letter = 'a';       // lower case
    unsigned driveType = 0;  // what GetDriveTypeA says of the root
    int state = kDriveNo;    // 0 "NO", 1 "YES", 2 "DIR>"; a loaded row may hold another number
    std::string folder;      // the folder label: the drive root, or the folder chosen for DIR>

    std::string Root() const { return std::string(1, letter) + ":\\"; }
};

// The system's answer for a drive root ("c:\"), so tests can give any drives.
using DriveTypeProc = std::function<unsigned(const std::string& root)>;

// The rows as the window builds them: each letter set in `logicalDrives`
// whose type is removable, fixed, remote, CD-ROM or RAM disk; a fixed drive
// starts as YES, every other as NO; the folder is the drive root.
std::vector<DriveRow> MakeDriveRows(unsigned long logicalDrives, const DriveTypeProc& driveType);

// The rows of this machine (GetLogicalDrives, GetDriveTypeA).
std::vector<DriveRow> SystemDriveRows();

// The folder of every watched row (state above 0), in row order, each
// folder once (two rows on one folder under two letters give the first).
core::WatchList BuildWatchList(const std::vector<DriveRow>& rows);

// The caption of a state label: "NO", "YES", "DIR>"; empty for other numbers.
const char* DriveStateCaption(int state);

}  // namespace tracking
