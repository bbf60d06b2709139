#pragma once
// What built an install program's file and the machine it is for, read from
// the file's own bytes (and, for a Windows Installer package, through
// msi.dll).

#include "tracking/platform/installer_identity.h"

#include <string>

namespace tracking {

// Sets `identity`'s kind and machine, and a package's product codes, from the
// file at `path`. Raises IoError when the file cannot be opened or read.
void ReadInstallerKind(const std::string& path, InstallerIdentity& identity);

// The machine a package's summary information Template names: the platform
// before its ";" ("Intel;1033"). Empty for a platform of no such name.
std::string PackageMachine(const std::string& templateText);

// Whether a package's Creating Application names a WiX compiler.
bool BuiltByWix(const std::string& creatingApplication);

}  // namespace tracking
