/*
 * The state moves last, so a status routine that throws leaves it unchanged.
 */
#include "core/run_state.h"

#include "core/launcher.h"

namespace core {

void InstallFinished(RunState& state, const StatusProc& status) {
    SoundInstallFinished();
    ReportStatus(status, "Install may be complete.", "");
    state = RunState::InstallEnded;
}

}  // namespace core
