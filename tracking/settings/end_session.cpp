/*
 * Decides at a Windows shutdown whether a run can be picked up after the restart and, if so,
 * stores it together with a start entry for the next logon.
 */
#include "tracking/settings/end_session.h"

#include "tracking/settings/stored_run.h"

namespace tracking {

bool RunMayResumeAfterRestart(RunState state, bool reportWritten) {
    // A written report outweighs the state: InstallEnded gives true without a report and false
    // with one.
    if (reportWritten) return false;
    switch (state) {
        case RunState::InstallStarted:
        case RunState::Resumed:
        case RunState::AfterPhase:
        case RunState::InstallEnded:
            return true;
        default:
            return false;
    }
}

EndSessionWork StoreRunAtEndSession(bool sessionEnds, const RunAtShutdown& run,
                                    const std::string& programPath,
                                    const std::string& settingsKeyPath,
                                    const std::string& runOnceKeyPath) {
    if (!sessionEnds) return EndSessionWork::None;
    if (!RunMayResumeAfterRestart(run.state, run.reportWritten))
        return EndSessionWork::CloseTimeWork;

    RegisterRunOnce(programPath, runOnceKeyPath);
    SettingsKey key(settingsKeyPath);
    StoreRun(key, kRestartMarker, run.run, run.run.exeType, run.rows);
    return EndSessionWork::RunStored;
}

}  // namespace tracking
