#pragma once
// The sample installer as the end-to-end tests run it: its work (a folder, an
// INI file, SYSTEM.INI and a registry key below HKEY_LOCAL_MACHINE) given as
// its command-line arguments.

#include <string>

namespace testsupport {

// The installer's arguments for that work.
std::string SampleInstallerWork(const std::string& dir, const std::string& ini,
                                const std::string& systemIni, const std::string& machineKey);

// Runs the built sample installer with `arguments` and waits for it; a
// failure of the test when it does not end with exit code 0.
void RunSampleInstaller(const std::string& arguments);

}  // namespace testsupport
