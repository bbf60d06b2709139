/*
 * Signals the end of the install program by sound and status line, then records it.
 */
#include "tracking/model/run_state.h"

#include "tracking/platform/launcher.h"

namespace tracking {

void InstallFinished(RunState& state, const core::StatusProc& status) {
    SoundInstallFinished();
    core::ReportStatus(status, "Install may be complete.", "");
    state = RunState::InstallEnded;
}

}  // namespace tracking
