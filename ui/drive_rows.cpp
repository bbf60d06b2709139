#include "ui/drive_rows.h"

namespace ui {

DriveListing DriveListing::System() {
    return {[] { return GetLogicalDrives(); },
            [](const std::string& root) { return GetDriveTypeA(root.c_str()); }};
}

std::vector<ListedDrive> ListDrives(const DriveListing& listing) {
    std::vector<ListedDrive> drives;
    DWORD mask = listing.logicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i))) continue;
        std::string root = std::string(1, static_cast<char>('a' + i)) + ":\\";
        UINT type = listing.driveType(root);
        if (type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK) drives.push_back({root, type});
    }
    return drives;
}

const DriveStateLook& LookOf(int state) {
    static const DriveStateLook looks[] = {
        {"NO", RGB(255, 0, 0), 52},
        {"YES", RGB(0, 128, 0), 56},
        {"DIR>", RGB(0, 0, 255), 57},
    };
    return looks[state >= 0 && state <= 2 ? state : 0];
}

}  // namespace ui
