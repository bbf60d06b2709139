#pragma once
// A job object for waiting until the install program and all it started have ended.

#include "core/handles.h"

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

private:
    bool QueryActiveProcesses(unsigned long& count) const;

    core::KernelHandle job_;
    core::KernelHandle port_;  // completion port; may be empty, then the wait polls
};

}  // namespace tracking
