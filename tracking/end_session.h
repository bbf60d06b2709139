#pragma once
// What a Windows shutdown (WM_ENDSESSION) does to a run: store it with a
// one-time start entry, or leave the close-time work to the window.

#include "tracking/run_once.h"
#include "tracking/run_state.h"
#include "tracking/settings_key.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace tracking {

// The run as the window holds it when the shutdown comes.
struct RunAtShutdown {
    RunState state = RunState::Wizard;
    uint8_t trackMode = 1;
    std::string description;  // EditDescript
    int32_t exeType = 0;
    std::string reportName;  // PanelReportName
    FILETIME startTime{};
};

enum class EndSessionWork {
    None,           // the shutdown was cancelled: nothing written
    CloseTimeWork,  // no install program started: the caller saves the settings and
                    // deletes the work files, as its close does; nothing is stored
    RunStored,      // the RunOnce entry and the run are stored
};

// `sessionEnds` is the message's first parameter being non-zero. From
// state 2 on writes the RunOnce entry for `programPath`, then "TrackMode"
// and the "Survival" values. Raises RegistryError; keys are released on
// every way out.
EndSessionWork StoreRunAtEndSession(
    bool sessionEnds, const RunAtShutdown& run, const std::string& programPath,
    const std::string& settingsKeyPath = std::string(kSettingsKeyPath),
    const std::string& runOnceKeyPath = std::string(kRunOnceKeyPath));

}  // namespace tracking
