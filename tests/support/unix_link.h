#pragma once
// Things only the Linux side of Wine can make: symbolic links, which Wine
// shows as folders with the reparse-point attribute, and names that differ
// only in case within one folder.

#include <string>

namespace testsupport {

// The Linux path of a Windows path; empty when not running under Wine.
std::string UnixPath(const std::string& windowsPath);

// The same file or folder through drive Z: (Wine's view of the Linux root):
// "Z:" + the Linux path with backslashes; empty when not running under Wine.
std::string ThroughDriveZ(const std::string& windowsPath);

// Runs `script` with the Linux shell and waits until it has finished.
// Fails the test when it does not finish.
void RunUnixShell(const std::string& script);

// Makes `link` (a Windows path) a Linux symbolic link to the folder `target`.
void MakeUnixFolderLink(const std::string& link, const std::string& target);

}  // namespace testsupport
