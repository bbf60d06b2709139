/*
 * Builds a command line of quoted values and runs the built program with it: the text from
 * SampleInstallerWork can follow the program path that RunSampleInstaller puts in front.
 */
#include "tests/support/sample_installer_run.h"

#include "tests/support/console_run.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

std::string SampleInstallerWork(const std::string& dir, const std::string& ini,
                                const std::string& systemIni, const std::string& machineKey) {
    return "--dir " + Quoted(dir) + " --ini " + Quoted(ini) + " --system-ini " + Quoted(systemIni) +
           " --reg " + Quoted("HKLM\\" + machineKey);
}

void RunSampleInstaller(const std::string& arguments) {
    ProgramRun run = RunProgram(Quoted(BuiltProgram("sample_installer.exe")) + " " + arguments);
    // On failure the program's error output becomes the message; the assertion returns from this
    // helper only.
    ASSERT_EQ(run.exitCode, 0u) << run.err;
}

}  // namespace testsupport
