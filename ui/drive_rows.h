#pragma once
// The drives the DriveChoices page offers, as the system lists them.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

// Where the drive list comes from: the system, or a table in tests.
struct DriveListing {
    std::function<DWORD()> logicalDrives;                    // GetLogicalDrives
    std::function<UINT(const std::string& root)> driveType;  // GetDriveTypeA
    static DriveListing System();
};

struct ListedDrive {
    std::string root;  // "c:\"
    UINT type;         // DRIVE_REMOVABLE ... DRIVE_RAMDISK
};

// The drives that get a row, in letter order: removable, fixed, remote, CD-ROM
// and RAM disks among the letters of the logical-drive mask.
std::vector<ListedDrive> ListDrives(const DriveListing& listing);

// Row states, kept in the tag of a row's state label.
enum DriveState : int { kDriveNo = 0, kDriveYes = 1, kDriveDir = 2 };

struct DriveStateLook {
    const char* caption;
    COLORREF color;
    int helpContext;  // of the row's button
};
const DriveStateLook& LookOf(int state);

}  // namespace ui
