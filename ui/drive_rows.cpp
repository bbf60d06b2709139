/*
 * Ties drive listing to the live system and finds a row state's look by table index.
 */
#include "ui/drive_rows.h"

namespace ui {

DriveListing DriveListing::System() {
    return {[] { return GetLogicalDrives(); }, tracking::SystemDriveType};
}

const DriveStateLook& LookOf(int state) {
    static const DriveStateLook looks[] = {
        {"NO", RGB(255, 0, 0), 52},
        {"YES", RGB(0, 128, 0), 56},
        {"DIR>", RGB(0, 0, 255), 57},
    };
    // A state outside 0 to 2, such as 3, gets the NO look.
    return looks[state >= 0 && state <= 2 ? state : 0];
}

}  // namespace ui
