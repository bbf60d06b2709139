// A run carried across two starts of the program: the two-phase pause at the
// end of the before-phase, the shutdown message during a run, and the resume
// of a stored run at start-up. What is stored, and where, is the run's own
// matter; the window only hands over its controls' texts and shows the pages.

#include "ui/main_form.h"

#include "tracking/end_session.h"
#include "tracking/stored_run.h"

namespace ui {

void TForm1::PauseTwoPhase() {
    {
        tracking::SettingsKey key(options_.settingsKeyPath);
        tracking::StoreTwoPhasePause(key, Text(kIdEditDescript), Text(kIdPanelReportName),
                                     StartTime, CurrentDriveRows());
    }
    // Only a run that is stored keeps its work files at close: a failure
    // above leaves the run as it is, and closing deletes them.
    RunState = 8;
    ShowEndPage(kTwoPhase, kIdBtnClose);
}

void TForm1::WMEndSession(bool sessionEnds) {
    tracking::RunAtShutdown run;
    run.state = static_cast<tracking::RunState>(RunState);
    run.trackMode = TrackMode;
    run.description = Text(kIdEditDescript);
    run.exeType = ExeType;
    run.reportName = Text(kIdPanelReportName);
    run.startTime = StartTime;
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
            // The resumed after-phase reads the watched folders, the INI list
            // and the ignored branches from the settings: they must be this
            // run's, not those of the last normal close.
            SaveSettings();
            // Nothing may run on from here: a phase that went on would delete
            // or overwrite what the stored run needs.
            options_.endProgram();
            return;
    }
}

void TForm1::ResumeRun(tracking::SettingsKey& key, const tracking::StoredRun& stored) {
    ShowStatus(std::string(tracking::kResumeCaption), tracking::ResumeDetail(stored.Kind()));
    SetText(kIdEditDescript, stored.description);
    ExeType = stored.exeType;
    SetText(kIdFpProgTypeLabel, tracking::ExeTypeName(ExeType));
    SetText(kIdPanelReportName, stored.reportName);
    SetText(kIdReportNameLabel, stored.reportName);
    StartTime = stored.startTime;
    // Resumed at most once: the next start is a normal one.
    tracking::EraseStoredRun(key);
    ShowRunStrip();
    SetEnabled(kIdBtnDone, true);
    FocusControl(kIdBtnDone);
    SetText(kIdBtnAbort, "Abort: No Report");
    RunState = 4;
}

}  // namespace ui
