#include "tracking/end_session.h"

#include "tracking/stored_run.h"

namespace tracking {

EndSessionWork StoreRunAtEndSession(bool sessionEnds, const RunAtShutdown& run,
                                    const std::string& programPath,
                                    const std::string& settingsKeyPath,
                                    const std::string& runOnceKeyPath) {
    if (!sessionEnds) return EndSessionWork::None;
    // Before the install program has started there is nothing to resume: a
    // stored run would only bring back a run without its pictures.
    if (run.state < RunState::InstallStarted) return EndSessionWork::CloseTimeWork;

    RegisterRunOnce(programPath, runOnceKeyPath);
    SettingsKey key(settingsKeyPath);
    StoreRunForRestart(key, run.trackMode, run.description, run.exeType, run.reportName,
                       run.startTime);
    return EndSessionWork::RunStored;
}

}  // namespace tracking
