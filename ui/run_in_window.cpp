// The tracking run in TForm1: Finish runs the before-phase and starts the
// install program, "Install Done: &Report" runs the after-phase and shows the
// report; the status strip, the completion notice, the abort and the close.
// The phases themselves are the run's own routines, shared with sentrix-cli.

#include "ui/main_form.h"

#include "ui/toolkit/thread.h"

#include "core/abort.h"
#include "core/message_box.h"
#include "tracking/install_job.h"
#include "tracking/launcher.h"
#include "tracking/platform.h"
#include "tracking/run_state.h"

#include <richedit.h>

#include <fstream>
#include <sstream>

namespace ui {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
    run.description = Text(kIdEditDescript);
    run.platformText = Text(kIdFpWinVerLabel);
    run.trackModeText = Text(kIdFpTrackModeLabel);
    run.status = [this](const std::string& caption, const std::string& detail) {
        ShowStatus(caption, detail);
    };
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
    RunState = 1;
    ShowRunStrip();
    // Before the first picture: what these start or create must not show up
    // as the install program's doing.
    tracking::PrepareInstallFinishedSound();
    tracking::EnsureDesktopRunning();
    tracking::RunDescription run = DescribeRun();
    const tracking::WorkFileSet files = WorkFiles();
    if (tracking::RunBeforePhase(run, files) == tracking::PhaseEnd::Aborted) {
        // The window closed while a recorder held its file open: that file
        // outlived the close's clean-up.
        tracking::DeleteWorkFiles(files);
        return;
    }
    StartTime = run.startTime;
    if (Text(kIdEditInstallName).empty()) {
        // No install program: the user runs it by hand, and the next start
        // of this program finishes the run.
        PauseTwoPhase();
        return;
    }
    if (LaunchInstaller()) {
        ShowStatus("Installation in progress.", "");
        SetEnabled(kIdBtnDone, true);
        FocusControl(kIdBtnDone);
        SetText(kIdBtnAbort, "Abort: No Report");
        Get(kIdBtnAbort).helpContext = 67;
        RunState = 2;
    } else {
        const unsigned long code = GetLastError();
        ShowStatus("ERROR. ", tracking::FailedLaunchMessage(code, Text(kIdEditInstallName)));
        RunState = 3;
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
    core::ShowMessageBoxOwnedBy(Handle(), text, "Sentrix", MB_OK | MB_ICONINFORMATION);
}

bool TForm1::LaunchInstaller() {
    std::weak_ptr<TForm1*> window = alive_;
    auto notice = [window](std::optional<unsigned long>) {
        // On the watch thread: the window's thread runs the notice, and the
        // watch waits for it.
        toolkit::Synchronize([window] {
            if (auto form = window.lock(); form && *form) (*form)->InstallFinished();
        });
    };
    return tracking::LaunchInstaller(Text(kIdEditInstallName), Text(kIdEditCmdLine), notice);
}

void TForm1::InstallFinished() {
    tracking::RunState state = static_cast<tracking::RunState>(RunState);
    tracking::InstallFinished(state, [this](const std::string& caption, const std::string& detail) {
        ShowStatus(caption, detail);
    });
    RunState = static_cast<std::uint8_t>(state);
}

void TForm1::BtnDoneClick() {
    SetEnabled(kIdBtnDone, false);
    RunState = 5;
    const tracking::RunDescription run = DescribeRun();
    const tracking::WorkFileSet files = WorkFiles();
    if (tracking::RunAfterPhase(run, files) == tracking::PhaseEnd::Aborted) {
        tracking::DeleteWorkFiles(files);
        return;
    }
    ShowReportPage(run.reportName);
    RunState = 7;
}

void TForm1::ShowReportPage(const std::string& reportName) {
    // A resumed run may have been given its name only at this start.
    SetText(kIdReportNameLabel, reportName);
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

void TForm1::OnClose() {
    // FormClose: the settings, the help system, then the work files.
    if (CleanRegistryFlag) return;
    try {
        SaveSettings();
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

void TForm1::DeleteWorkFilesUnlessStored() {
    if (RunState != 8) tracking::DeleteWorkFiles(WorkFiles());
}

}  // namespace ui
