#pragma once
// Names that the system takes for a device rather than a file, whatever
// folder they stand in: no output, report or copy may be written to one.

#include <string>

namespace tracking {

// True when the name's last part names a device rather than a file: CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$ or CONOUT$, in any case, with
// any extension (nul.rpt is the NUL device), or a path in the device
// namespace (\\.\).
bool IsDeviceName(const std::string& path);

}  // namespace tracking
