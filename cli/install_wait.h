#pragma once
// sentrix-cli's wait for the installation: for the install program, and with
// a job for every process it started, until they end, Enter is pressed, the
// time limit passes or Ctrl+C aborts the run.

#include "tracking/platform/install_job.h"
#include "tracking/platform/proc_done_thread.h"

#include <optional>

namespace cli {

enum class WaitEnd {
    Ended,     // the install program (and with a job every process of it) ended
    Enter,     // Enter on standard input, the console's "Install Done"
    TimedOut,  // --timeout passed
    Aborted,   // Ctrl+C
};

// Waits, showing the status lines of the wait: "Install may be complete."
// when the install program ends, its exit code when that is not 0, what the
// job still waits for, and a last line that says why the wait ended.
WaitEnd WaitForInstall(const tracking::FinishSignal& finished, const tracking::InstallJob* job,
                       std::optional<unsigned long> timeoutSeconds);

}  // namespace cli
