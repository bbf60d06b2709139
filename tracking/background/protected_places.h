#pragma once
// The places where installers do their real work: what the install summary
// looks for, everything below the Program Files folders and ProgramData, the
// Start menus and desktops, the Windows and System folders' programs and
// drivers, the font folders, Windows\Installer, services and drivers, class
// registrations, the MSI product data and the signs of a pending restart. A
// change there is the installer's whatever a list of background locations
// says, so a list line that names one is overruled for that change.

#include "core/change_record.h"
#include "tracking/background/background_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace tracking {

class ProtectedPlaces {
public:
    // `folders` are the list's placeholders on this machine (WINDIR,
    // PROFILE, APPDATA, LOCALAPPDATA, PROGRAMFILES, PROGRAMFILESX86,
    // PROGRAMDATA, PUBLIC); a folder missing or unknown protects nothing.
    explicit ProtectedPlaces(const Placeholders& folders);

    bool Holds(const core::ChangeRecord& record) const;
    bool HoldsFile(std::string_view path) const;
    // A registry key (valueName empty and isValue false) or a value of one.
    bool HoldsRegistry(std::string_view keyPath, std::string_view valueName, bool isValue) const;

private:
    std::vector<std::string> folders_;      // upper case: the folder and all below it
    std::vector<std::string> programDirs_;  // upper case: their programs and drivers
};

}  // namespace tracking
