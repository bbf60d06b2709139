/*
 * Turns the system's drive mask into rows with a starting state, and the rows marked for watching
 * into a list of folders.
 */
#include "tracking/model/drive_rows.h"

#include "tracking/model/watched_once.h"

#include <windows.h>

namespace tracking {

// The drive type comes from a callback, so rows can be built for any mask without asking the
// system.
std::vector<DriveRow> MakeDriveRows(unsigned long logicalDrives, const DriveTypeProc& driveType) {
    std::vector<DriveRow> rows;
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for drive A, so a mask of 5 (bits 0 and 2) gives rows for a and c.
        if (!(logicalDrives & (1ul << i))) continue;
        DriveRow row;
        row.letter = static_cast<char>('a' + i);
        row.driveType = driveType(row.Root());
        // Drops drives whose type is unknown or that have no root; both codes lie below
        // DRIVE_REMOVABLE.
        if (row.driveType < DRIVE_REMOVABLE || row.driveType > DRIVE_RAMDISK) continue;
        row.state = row.driveType == DRIVE_FIXED ? kDriveYes : kDriveNo;
        row.folder = row.Root();
        rows.push_back(row);
    }
    return rows;
}

std::vector<DriveRow> SystemDriveRows() {
    return MakeDriveRows(::GetLogicalDrives(),
                         [](const std::string& root) { return ::GetDriveTypeA(root.c_str()); });
}

core::WatchList BuildWatchList(const std::vector<DriveRow>& rows) {
    core::WatchList list;
    for (const DriveRow& row : rows) {
        if (row.state > 0) list.push_back(row.folder);
    }
    return WatchEachFolderOnce(list);
}

const char* DriveStateCaption(int state) {
    switch (state) {
        case kDriveNo:
            return "NO";
        case kDriveYes:
            return "YES";
        case kDriveDir:
            return "DIR>";
        default:
            return "";
    }
}

}  // namespace tracking
