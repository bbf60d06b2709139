#pragma once
// Sentrix's windows as the driver knows them: each control of the main
// window by page, with the name the window's code gives it, so that checks
// and scripts name controls as a reader of the window's tables would.

#include <string>
#include <vector>

namespace uidriver {

struct NamedControl {
    int id;
    const char* name;
};

// Pages of the wizard's page stack (0 to 10), then the status page "Installing".
inline constexpr int kPageCount = 11;
inline constexpr int kInstallingPage = kPageCount;

// The controls that belong to page `page` (0 to kInstallingPage) and show
// only with it.
const std::vector<NamedControl>& PageControls(int page);

// The button row and frame of page "GetInfo", shown under every wizard page.
const std::vector<NamedControl>& ButtonRow();

// The name of a control of any of the three windows by identifier, or "id N".
std::string ControlName(int id);

// The identifier of a named control (a name above, "DriveButton0".."25",
// "DriveStateLabel0"..., "DriveDirLabel0"..., or a number); -1 when unknown.
int ControlId(const std::string& name);

}  // namespace uidriver
