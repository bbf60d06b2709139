#pragma once
// Imports a .reg file with the system's registry editor, as a user would:
// regedit.exe /s FILE, started as a process of its own and waited for.

#include <string>

namespace undotest {

// A failure of the test when regedit cannot be started or does not end.
void ImportWithRegedit(const std::string& regFile);

}  // namespace undotest
