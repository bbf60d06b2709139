// A run carried across two starts of the program: the two-phase pause at the
// end of the before-phase, the shutdown message during a run, and the resume
// of a stored run at start-up. What is stored, and where, is the run's own
// matter; the window only hands over its controls' texts and shows the pages.

#include "ui/main_form.h"

#include "ui/toolkit/message_box.h"

#include "tracking/background/background_list.h"
#include "tracking/settings/end_session.h"
#include "tracking/settings/resumed_run.h"
#include "tracking/settings/stored_run.h"
#include "tracking/settings/stored_run_discard.h"

namespace ui {

void TForm1::PauseTwoPhase() {
    {
        tracking::SettingsKey key(options_.settingsKeyPath);
        // Everything the after-phase will read goes now: a crash or a power
        // cut on the TwoPhase page must not leave half a run.
        tracking::StoreRun(key, tracking::kTwoPhaseMarker, DescribeRun(), std::nullopt,
                           CurrentDriveRows());
    }
    // Only a run that is stored keeps its work files at close: a failure
    // above leaves the run as it is, and closing deletes them.
    runStored_ = true;
    RunState = tracking::RunState::TwoPhasePaused;
    runLock_.Release();
    ShowEndPage(kTwoPhase, kIdBtnClose);
}

void TForm1::WMEndSession(bool sessionEnds) {
    tracking::RunAtShutdown run;
    run.state = RunState;
    run.reportWritten = reportWritten_;
    run.run = DescribeRun();
    // A resumed run whose stored rows the window could not show keeps them.
    if (!keepStoredDriveRows_) run.rows = CurrentDriveRows();
    switch (tracking::StoreRunAtEndSession(sessionEnds, run, options_.programPath,
                                           options_.settingsKeyPath, options_.runOnceKeyPath)) {
        case tracking::EndSessionWork::None:
            return;
        case tracking::EndSessionWork::CloseTimeWork:
            // Nothing to resume: the window closes as if the user closed it,
            // before the session takes the program down. A phase under way
            // sees the window gone and stops.
            SendMessageA(Handle(), WM_CLOSE, 0, 0);
            return;
        case tracking::EndSessionWork::RunStored:
            runStored_ = true;
            // The skip boxes, which the stored run does not hold.
            SaveSettings();
            // Nothing may run on from here: a phase that went on would delete
            // or overwrite what the stored run needs.
            options_.endProgram();
            return;
    }
}

void TForm1::RefuseStart(const std::string& text) {
    RefusedStart = true;
    toolkit::ShowMessage(Handle(), text, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

// A stored run that cannot be finished would keep every start out: the user
// may discard it, and the wizard opens as at any start; kept, it waits for
// a later start or for sentrix-cli, and the program ends.
void TForm1::OfferToDiscard(const std::string& why) {
    const int answer = toolkit::ShowMessage(
        Handle(),
        "The stored run cannot be finished: " + why + ".\n\nIf it is discarded, " +
            std::string(tracking::kDiscardedRunLoss) +
            ". If it is kept, the run stays stored: Sentrix offers it again at its next start, "
            "and 'sentrix-cli after' can finish it.\n\nDiscard the stored run?",
        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND);
    if (answer != IDYES) {
        RefusedStart = true;
        return;
    }
    try {
        tracking::SettingsKey key(options_.settingsKeyPath);
        tracking::DiscardStoredRun(key, WorkFiles());
    } catch (const tracking::RegistryError& failure) {
        RefuseStart("The stored run could not be discarded: " + std::string(failure.what()) + ".");
    }
}

void TForm1::ResumeRun(const tracking::StoredRun& stored, const tracking::LoadedChoices& choices) {
    tracking::ResumedRun resumed = tracking::ResumeStoredRun(stored, choices, ProgramDir);
    if (!resumed.whyNot.empty()) {
        OfferToDiscard(resumed.whyNot);
        return;
    }
    const tracking::RunDescription& run = resumed.run;
    ExeType = run.exeType;
    StartTime = run.startTime;
    runQuietLookSeconds_ = run.quietLookSeconds;
    runBackgroundListName_ = run.backgroundListName;
    runBackgroundList_ = run.backgroundList;
    keepStoredDriveRows_ = !choices.drivesUnchanged;
    runStored_ = true;
    ShowStatus(std::string(tracking::kResumeCaption),
               tracking::ResumeDetail(stored.Kind()) + OutputsOnStrip(run));
    SetText(kIdEditDescript, run.description);
    SetText(kIdFpProgTypeLabel, tracking::ExeTypeName(ExeType));
    SetReportName(run.reportName);
    resumedRun_ = std::move(resumed.run);
    // Stays stored until its report is written: a close, a failure or a
    // crash from here on leaves it for the next start or for sentrix-cli.
    ShowRunStrip();
    SetEnabled(kIdBtnDone, true);
    FocusControl(kIdBtnDone);
    SetText(kIdBtnAbort, "Abort: No Report");
    RunState = tracking::RunState::Resumed;
}

}  // namespace ui
