#pragma once
// Where a run stands, and the notice that the install program has ended.

#include "core/status.h"

#include <cstdint>

namespace tracking {

enum class RunState : uint8_t {
    Wizard = 0,          // no run yet
    BeforePhase = 1,     // before-pictures under way
    InstallStarted = 2,  // install program started
    LaunchFailed = 3,
    Resumed = 4,       // a stored run, waiting for the report
    AfterPhase = 5,    // after-pictures, comparison and report under way
    InstallEnded = 6,  // the install program has ended
    ReportShown = 7,
    TwoPhasePaused = 8,  // before-pictures stored for a later start
};

// The install program has ended: the information beep, the status line
// "Install may be complete." and state 6, whatever the state was.
void InstallFinished(RunState& state, const core::StatusProc& status);

}  // namespace tracking
