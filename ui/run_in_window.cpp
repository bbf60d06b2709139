// The tracking run in TForm1: Finish runs the before-phase and starts the
// install program, "Install Done: &Report" runs the after-phase and shows the
// report; the status strip, the completion notice, the abort and the close.
// The phases themselves are the run's own routines, shared with sentrix-cli.

#include "ui/main_form.h"
#include "ui/output_labels.h"

#include "ui/toolkit/error_report.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/synchronize.h"

#include "core/abort.h"
#include "core/file_exists.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "tracking/control/after_outcome.h"
#include "tracking/platform/install_job.h"
#include "tracking/platform/launcher.h"
#include "tracking/platform/platform.h"
#include "tracking/model/run_state.h"
#include "tracking/model/work_file_cleanup.h"
#include "tracking/settings/resumed_run.h"

#include <richedit.h>

#include <stdexcept>

namespace ui {
namespace {

// The whole file; empty when it cannot be read.
std::string FileText(const std::string& path) {
    try {
        return core::ReadWholeFile(path);
    } catch (const core::IoError&) {
        return {};
    }
}

void SetDefaultButton(toolkit::Control& button, bool isDefault) {
    if (isDefault)
        button.flags |= toolkit::kDefault;
    else
        button.flags &= ~toolkit::kDefault;
    SendMessageA(button.hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace

tracking::RunDescription TForm1::DescribeRun() {
    tracking::RunDescription run;
    run.watchList = BuildWatchList();
    run.iniFiles = ListItems(kIdLbIniFiles);
    run.ignoreList = ListItems(kIdLbRegistryKeys);
    run.exeType = ExeType;
    run.trackMode = TrackMode;
    run.startTime = StartTime;
    run.programDir = ProgramDir;
    run.reportName = Text(kIdPanelReportName);
    AddOutputNames(run);
    run.description = Text(kIdEditDescript);
    run.platformText = Text(kIdFpWinVerLabel);
    run.trackModeText = Text(kIdFpTrackModeLabel);
    run.status = [this](const std::string& caption, const std::string& detail) {
        ShowStatus(caption, detail);
    };
    run.installProgram =
        tracking::InstallProgramLine(Text(kIdEditInstallName), Text(kIdEditCmdLine));
    run.installExitCode = installExitCode_;
    run.installer = installer_;
    AddBackgroundChoice(run);
    if (resumedRun_) tracking::TakeResumedRunsOwn(*resumedRun_, run);
    return run;
}

tracking::WorkFileSet TForm1::WorkFiles() {
    return tracking::MakeWorkFileSet(ProgramDir, ListItems(kIdLbIniFiles));
}

void TForm1::ShowStatus(const std::string& caption, const std::string& detail) {
    SetText(kIdStatusLabel1, caption);
    SetText(kIdStatusLabel2, detail);
    // Painted now: during a phase no messages run between two status lines.
    if (Handle())
        RedrawWindow(Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The client area ends `right` pixels to the right of and `below` pixels
// below control `id`.
void TForm1::SetClientSizeTo(int id, int right, int below) {
    RECT r;
    GetWindowRect(Item(id), &r);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
    RECT frame{0, 0, r.right + right, r.bottom + below};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::SetTopmost(bool topmost) {
    SetWindowPos(Handle(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
}

void TForm1::ShowRunStrip() {
    // The wizard's pages are not walked again once a run has begun, so the
    // folder picker goes first: Wine puts a window's owned windows, even
    // hidden ones, in the topmost band in its place.
    dirListPop_.reset();
    SetTopmost(true);
    NotebookMain().SetActivePage(kInstalling);
    SetEnabled(kIdBtnPrev, false);
    SetEnabled(kIdBtnNext, false);
    SetEnabled(kIdBtnFinish, false);
    SetClientSizeTo(kIdBtnHelpToo, 1, 1);
}

void TForm1::BtnFinishClick() {
    NoteFoldersWatchedOnce();
    // A list that cannot be used stops the run before anything is recorded.
    if (!ChooseBackgroundAtFinish()) return;
    if (!EnsureUsableReportName()) return;
    // The name may have changed in the save dialog: the summary shows what
    // the question is about, and what stays shown after No.
    ShowOutputsOnSummary();
    if (!ReplacingOutputsAgreed() || !TakeRunLockForRun()) return;
    if (StoredRunWaiting()) {
        runLock_.Release();
        return;
    }
    RunState = tracking::RunState::BeforePhase;
    ShowRunStrip();
    // Before the first picture: what these start or create must not show up
    // as the install program's doing.
    tracking::PrepareInstallFinishedSound();
    tracking::EnsureDesktopRunning();
    // Read before the program runs: an installer may delete itself.
    installer_ = tracking::ReadInstallerIdentity(Text(kIdEditInstallName), Text(kIdEditCmdLine));
    tracking::RunDescription run = DescribeRun();
    const tracking::WorkFileSet files = WorkFiles();
    try {
        if (tracking::RunBeforePhase(run, files) == tracking::PhaseEnd::Aborted) {
            // The window closed while a recorder held its file open: that file
            // outlived the close's clean-up.
            tracking::DeleteWorkFiles(files);
            return;
        }
    } catch (const std::exception& failure) {
        ShowRunStopped(failure);
        throw;
    }
    StartTime = run.startTime;
    if (Text(kIdEditInstallName).empty()) {
        // No install program: the user runs it by hand, and the next start
        // of this program finishes the run. A run that cannot be stored says
        // so on the strip, which still shows the last recorder's line.
        try {
            PauseTwoPhase();
        } catch (const std::exception& failure) {
            ShowRunStopped(failure);
            throw;
        }
        return;
    }
    if (LaunchInstaller()) {
        ShowStatus("Installation in progress.", "");
        SetEnabled(kIdBtnDone, true);
        FocusControl(kIdBtnDone);
        SetText(kIdBtnAbort, "Abort: No Report");
        Get(kIdBtnAbort).helpContext = 67;
        RunState = tracking::RunState::InstallStarted;
    } else {
        const unsigned long code = GetLastError();
        ShowStatus("ERROR. ", tracking::FailedLaunchText(code, Text(kIdEditInstallName)));
        RunState = tracking::RunState::LaunchFailed;
    }
}

// Two rows on one folder under two names: said once, before the run, which
// watches the folder once.
void TForm1::NoteFoldersWatchedOnce() {
    std::vector<std::string> notes;
    BuildWatchList(&notes);
    if (notes.empty()) return;
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "\n") + note + ".";
    toolkit::ShowMessage(Handle(), text, MB_OK | MB_ICONINFORMATION);
}

bool TForm1::TakeRunLockForRun() {
    runLock_ = tracking::RunLock::TryTake(ProgramDir);
    if (runLock_.Held()) return true;
    toolkit::ShowMessage(Handle(), tracking::RunLockBusyText(ProgramDir), MB_OK | MB_ICONSTOP);
    return false;
}

bool TForm1::StoredRunWaiting() {
    if (!tracking::StoredRunIn(options_.settingsKeyPath)) return false;
    toolkit::ShowMessage(Handle(),
                         "A stored run is waiting for its report: a new run would overwrite its "
                         "pictures. Start Sentrix again to finish it, or run 'sentrix-cli after'.",
                         MB_OK | MB_ICONSTOP);
    return true;
}

bool TForm1::LaunchInstaller() {
    std::weak_ptr<TForm1*> window = alive_;
    auto notice = [window](std::optional<unsigned long> exitCode) {
        // On the watch thread: the window's thread runs the notice, and the
        // watch waits for it.
        toolkit::Synchronize([window, exitCode] {
            if (auto form = window.lock(); form && *form) (*form)->InstallFinished(exitCode);
        });
    };
    auto failed = [window](std::exception_ptr failure) {
        toolkit::Synchronize([window, failure] {
            if (auto form = window.lock(); form && *form) (*form)->InstallWatchFailed(failure);
        });
    };
    return tracking::LaunchInstaller(Text(kIdEditInstallName), Text(kIdEditCmdLine), notice,
                                     nullptr, failed);
}

void TForm1::InstallWatchFailed(std::exception_ptr failure) {
    // The watch could not bring its news; "Install Done" still ends the wait.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        toolkit::ShowErrorReport(Handle(), e);
    } catch (...) {
        toolkit::ShowErrorReport(Handle(),
                                 std::runtime_error("the install program's watch failed"));
    }
}

void TForm1::InstallFinished(std::optional<unsigned long> exitCode) {
    installExitCode_ = exitCode;
    tracking::InstallFinished(RunState,
                              [this](const std::string& caption, const std::string& detail) {
                                  ShowStatus(caption, detail);
                              });
}

void TForm1::BtnDoneClick() {
    if (reportNameRejected_ && !EnsureUsableReportName()) return;
    reportNameRejected_ = false;
    const tracking::RunState waitingState = RunState;
    SetEnabled(kIdBtnDone, false);
    RunState = tracking::RunState::AfterPhase;
    const tracking::RunDescription run = DescribeRun();
    const tracking::WorkFileSet files = WorkFiles();
    tracking::AfterOutcome outcome;
    try {
        outcome = tracking::FinishAfterPhase(run, files);
    } catch (const std::exception& failure) {
        ShowRunStopped(failure);
        throw;
    }
    switch (outcome.end) {
        case tracking::AfterOutcome::End::Aborted:
            DeleteWorkFilesUnlessStored();
            return;
        case tracking::AfterOutcome::End::OutputFailed:
            // Both pictures are still there: another name, and the after-phase
            // simply runs again.
            ReportNotWritten(waitingState, outcome);
            return;
        case tracking::AfterOutcome::End::Written:
        case tracking::AfterOutcome::End::Incomplete:
            break;
    }
    FinishRun();
    ShowReportPage(run.reportName);
    RunState = tracking::RunState::ReportShown;
    if (outcome.end == tracking::AfterOutcome::End::Incomplete) {
        ShowIncomplete(outcome);
    } else {
        ShowRegFileGaps(run);
    }
}

// The registry comparison was cut short (the window is mostly closing by then,
// and then nothing is shown).
void TForm1::ShowIncomplete(const tracking::AfterOutcome& outcome) {
    if (!Handle() || !IsWindow(Handle()) || discardRequested_) return;
    std::string text =
        "The registry comparison was stopped: the report lacks the rest of the "
        "registry changes.";
    for (const tracking::RunOutput& output : outcome.written) {
        if (output.kind == tracking::OutputKind::Json || output.kind == tracking::OutputKind::Html)
            text += "\n" + Capitalised(OutputLabel(output)) + " says it is incomplete.";
    }
    for (const tracking::RunOutput& output : outcome.leftOut)
        text += "\n" + Capitalised(OutputLabel(output)) +
                " is not written: a partial one would "
                "act on only some of the changes.";
    toolkit::ShowMessage(Handle(), text, MB_OK | MB_ICONWARNING);
}

void TForm1::FinishRun() {
    reportWritten_ = true;
    ForgetStoredRun();
    tracking::DeleteWorkFiles(WorkFiles());
    runLock_.Release();
}

void TForm1::ForgetStoredRun() {
    if (!runStored_) return;
    try {
        tracking::SettingsKey key(options_.settingsKeyPath);
        tracking::EraseStoredRun(key);
    } catch (const tracking::RegistryError&) {
        // A key that cannot be opened holds no run to erase.
    }
    runStored_ = false;
}

void TForm1::ShowRunStopped(const std::exception& failure) {
    ShowStatus("The run stopped on an error:", toolkit::ErrorReportText(failure));
}

void TForm1::ReportNotWritten(tracking::RunState waitingState,
                              const tracking::AfterOutcome& outcome) {
    RunState = waitingState;
    reportNameRejected_ = true;
    // The other outputs are named after the report: another name for it is
    // another name for them.
    std::string hint = "Install Done: choose another name.";
    if (outcome.failedOutput != tracking::OutputKind::Report)
        hint = "Install Done: choose another name; " + OutputLabel({outcome.failedOutput, ""}) +
               " is named after it.";
    ShowStatus("The report was not written.", hint);
    SetEnabled(kIdBtnDone, true);
    FocusControl(kIdBtnDone);
    toolkit::ShowErrorReport(Handle(), *outcome.failure);
}

void TForm1::ShowReportPage(const std::string& reportName) {
    // A resumed run may have been given its name only at this start.
    SetReportName(reportName);
    const std::string report = FileText(reportName);
    // A rich edit takes 32,767 characters until told otherwise: a longer
    // report would be cut short in the preview without a word.
    const auto needed = static_cast<LPARAM>(report.size() + 1);
    if (SendMessageW(Item(kIdRichEdit1), EM_GETLIMITTEXT, 0, 0) < needed)
        SendMessageW(Item(kIdRichEdit1), EM_EXLIMITTEXT, 0, needed);
    SetText(kIdRichEdit1, report);
    ShowEndPage(kReportPage, kIdRichEdit1);
}

// The last page of a run in this start of the program, the report or the
// two-phase pause: a normal window again, with Close in front; the focus is
// the last step.
void TForm1::ShowEndPage(int page, int focus) {
    SetTopmost(false);
    NotebookMain().SetActivePage(kGetInfo);
    NotebookSub().SetActivePage(page);
    SetClientSizeTo(kIdBtnCancel, 7, 6);
    SetDefaultButton(Get(kIdBtnNext), false);
    SetDefaultButton(Get(kIdBtnFinish), false);
    SetDefaultButton(Get(kIdBtnClose), true);
    BringToFront(kIdBtnClose, kIdBtnCancel);
    FocusControl(focus);
}

void TForm1::BtnAbortClick() {
    discardRequested_ = true;
    core::SetAbortFlag();
    BtnCancelClick();
}

void TForm1::BtnCancelClick() {
    Close();
}

LRESULT TForm1::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENDSESSION) {
        Invoke([this, wParam] { WMEndSession(wParam != 0); });
        return 0;
    }
    return Form::WindowProc(msg, wParam, lParam);
}

// An install that may be under way or done, whose report the user has not
// asked for yet: closing would lose its before-pictures.
bool TForm1::RunWaitsForReport() const {
    if (reportWritten_ || runStored_) return false;
    return RunState == tracking::RunState::InstallStarted ||
           RunState == tracking::RunState::AfterPhase ||
           RunState == tracking::RunState::InstallEnded;
}

bool TForm1::OnCloseQuery() {
    if (discardRequested_ || !RunWaitsForReport()) return true;
    const int answer = toolkit::ShowMessage(
        Handle(),
        "Discard this run?\n\nIts before-pictures are deleted and no report is written. "
        "Choose No to go on, and press \"Install Done: Report\" once the installation is "
        "complete.",
        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    discardRequested_ = answer == IDYES;
    return discardRequested_;
}

void TForm1::OnClose() {
    // FormClose: the settings, the help system, then the work files.
    if (CleanRegistryFlag || RefusedStart) return;
    // A window that recorded nothing leaves a run stored meanwhile by another
    // start (sentrix-cli before) as it is: its choices are that run's.
    const bool saves =
        RunState != tracking::RunState::Wizard || !tracking::StoredRunIn(options_.settingsKeyPath);
    try {
        if (saves) SaveSettings();
    } catch (...) {
        // The window closes all the same: help and the work files are still
        // dealt with, then the failure is reported.
        toolkit::App().HelpCommand(Handle(), toolkit::kHelpCommandQuit, 0);
        DeleteWorkFilesUnlessStored();
        throw;
    }
    toolkit::App().HelpCommand(Handle(), toolkit::kHelpCommandQuit, 0);
    DeleteWorkFilesUnlessStored();
}

// A window that never recorded owns no work files: they may be another
// run's. After the report they are gone already, the lock with them. A
// stored run keeps them unless the user discards it, and then "Survival"
// goes too.
void TForm1::DeleteWorkFilesUnlessStored() {
    if (RunState == tracking::RunState::Wizard || reportWritten_) return;
    if (runStored_ || RunState == tracking::RunState::TwoPhasePaused) {
        if (!discardRequested_) return;
        runStored_ = true;  // a pause is stored too
        ForgetStoredRun();
    }
    tracking::DeleteWorkFiles(WorkFiles());
}

}  // namespace ui
