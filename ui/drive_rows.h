#pragma once
// The drives the DriveChoices page offers, as the system lists them, and the
// look of a row's state.

#include "tracking/model/drive_rows.h"

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

// Where the drive list comes from: the system, or a table in tests. The rows
// are made of it by tracking::MakeDriveRows, as the console's are.
struct DriveListing {
    std::function<DWORD()> logicalDrives;  // GetLogicalDrives
    tracking::DriveTypeProc driveType;     // GetDriveTypeA
    static DriveListing System();
};

// Row states, kept in the tag of a row's state label.
using tracking::kDriveDir;
using tracking::kDriveNo;
using tracking::kDriveYes;

struct DriveStateLook {
    const char* caption;
    COLORREF color;
    int helpContext;  // of the row's button
};
const DriveStateLook& LookOf(int state);

}  // namespace ui
