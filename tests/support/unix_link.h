#pragma once
// Symbolic links made on the Linux side of Wine, which Wine shows as folders
// with the reparse-point attribute (Wine cannot make them from Windows calls).

#include <string>

namespace testsupport {

// Makes `link` (a Windows path) a Linux symbolic link to the folder `target`
// (a Windows path). Fails the test when the link does not appear.
void MakeUnixFolderLink(const std::string& link, const std::string& target);

}  // namespace testsupport
