#pragma once
// What a Windows shutdown (WM_ENDSESSION) does to a run: store it with a
// one-time start entry, or leave the close-time work to the window.

#include "tracking/model/drive_rows.h"
#include "tracking/model/run_description.h"
#include "tracking/settings/run_once.h"
#include "tracking/model/run_state.h"
#include "tracking/settings/settings_key.h"

#include <string>
#include <vector>

namespace tracking {

// The run as the window holds it when the shutdown comes.
struct RunAtShutdown {
    RunState state = RunState::Wizard;
    bool reportWritten = false;  // this run's report exists (state 6 can follow 7)
    RunDescription run;          // what its after-phase reads
    std::vector<DriveRow> rows;  // the window's drive rows
};

enum class EndSessionWork {
    None,           // the shutdown was cancelled: nothing written
    CloseTimeWork,  // nothing to resume: the caller does what its close does; nothing is stored
    RunStored,      // the RunOnce entry and the run are stored
};

// True while an install may be under way or waits for its after-phase: the
// install program started, a resumed run, the after-phase, or the install
// ended, before a report exists. A failed launch, a written report and a
// two-phase pause have nothing a restart could add.
bool RunMayResumeAfterRestart(RunState state, bool reportWritten);

// `sessionEnds` is the message's first parameter being non-zero. For a run
// that may resume, writes the RunOnce entry for `programPath`, then the run
// with the marker "YES" (StoreRun). Raises RegistryError; keys are released
// on every way out.
EndSessionWork StoreRunAtEndSession(
    bool sessionEnds, const RunAtShutdown& run, const std::string& programPath,
    const std::string& settingsKeyPath = std::string(kSettingsKeyPath),
    const std::string& runOnceKeyPath = std::string(kRunOnceKeyPath));

}  // namespace tracking
