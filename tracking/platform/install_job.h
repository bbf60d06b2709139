#pragma once
// A job object for waiting until the install program and all it started have ended.

#include "core/handles.h"

#include <string>
#include <vector>

namespace tracking {

// A job object that holds the install program and every process it starts, so a
// caller can wait for all of them. Closing it stops none of them.
class InstallJob {
public:
    InstallJob();  // raises std::system_error when the system refuses a job
    HANDLE Get() const { return job_.Get(); }
    // Processes of the job still running (0 when the system cannot tell).
    unsigned long ActiveProcesses() const;
    // True once no process of the job runs; false when `timeoutMs` passed first.
    bool WaitUntilEmpty(unsigned long timeoutMs) const;
    // The program file names (without folder) of the job's running processes,
    // each followed by its process id in parentheses, e.g. "setup.exe (1234)".
    std::vector<std::string> RunningPrograms() const;

private:
    bool QueryActiveProcesses(unsigned long& count) const;
    std::vector<unsigned long> ProcessIds() const;

    core::KernelHandle job_;
    core::KernelHandle port_;  // completion port; may be empty, then the wait polls
};

// Makes sure the window system's desktop runs before an installer starts. Under
// Wine the first program that needs the desktop starts its process
// ("explorer.exe /desktop"); started by the installer, it would join the
// installer's job and live on, waiting for the other programs of the session
// to end, sentrix-cli among them, so a wait for the job would never end.
// Started here it belongs to no job. Elsewhere the desktop already runs.
void EnsureDesktopRunning();

}  // namespace tracking
