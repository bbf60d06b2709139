#include "ui/main_form.h"

#include "ui/about_form.h"
#include "ui/help_routing.h"
#include "ui/toolkit/help_viewer.h"
#include "ui/toolkit/message_box.h"

#include "core/abort.h"
#include "core/text.h"
#include "tracking/platform/platform.h"
#include "tracking/model/work_folder.h"

namespace ui {
namespace {

std::string ModulePath() {
    char buffer[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
    return std::string(buffer, n < sizeof(buffer) ? n : 0);
}

std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// The program file's name with its extension changed to ".HLP".
std::string HelpFileOf(const std::string& program) {
    size_t slash = program.find_last_of("\\/:");
    size_t dot = program.find_last_of('.');
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? program.substr(0, dot)
                           : program;
    return stem + ".HLP";
}

}  // namespace

TForm1::TForm1(MainFormOptions options)
    : Form({.className = kMainWindowClass,
            .title = kMainWindowTitle,
            .clientWidth = 440,
            .clientHeight = 295,
            .centred = true,
            .mainForm = true}),
      options_(std::move(options)),
      alive_(std::make_shared<TForm1*>(this)) {
    if (options_.programPath.empty()) options_.programPath = ModulePath();
    CreateFormWindow(nullptr);
    BuildControls();
    WireHandlers();
    FormCreate();
    // Only for the wizard's pages: a resumed run never shows them.
    if (RunState == tracking::RunState::Wizard)
        dirListPop_ = std::make_unique<TDirListPop>(Handle());
}

TForm1::~TForm1() {
    *alive_ = nullptr;
}

void TForm1::FormCreate() {
    // (1) The CleanRegistry switch: the program ends at once.
    if (CleanRegistrySwitch()) return;
    // The abort check of a run lets the window's pending messages run.
    core::SetMessagePump([] { return toolkit::App().ProcessMessages(); });
    // (2) The help hook becomes the application's help handler.
    toolkit::App().SetHelpHook(
        [this](HWND, unsigned command, unsigned long data) { return HelpHook(command, data); });
    // Without a help system of its own (tests bring one), the window opens the
    // help file beside the program.
    if (!options_.helpSystem) {
        options_.helpSystem = [this](HWND owner, unsigned command, unsigned long data) {
            return toolkit::ShowHelp(owner, HelpFile, command, data);
        };
    }
    toolkit::App().SetHelpSystem(options_.helpSystem);
    // (3) The initial state.
    HelpFile = HelpFileOf(options_.programPath);
    ExeType = tracking::kExeTypeNone;
    RunState = tracking::RunState::Wizard;
    SetText(kIdInstNameLabel, tracking::ExeTypeName(ExeType));
    // The work files' folder: the program's own, or the user's when that
    // cannot be written (an installed copy started without rights).
    ProgramDir = tracking::WorkFolder(
        options_.programPath.substr(0, options_.programPath.find_last_of("\\/") + 1));
    notebookMain_->SetActivePage(kGetInfo);
    notebookSub_->SetActivePage(kIntroPage);
    SetText(kIdFpWinVerLabel, tracking::PlatformDescription());
    char windows[144];
    UINT n = GetWindowsDirectoryA(windows, sizeof(windows));
    WindowsDir = WithBackslash(std::string(windows, n < sizeof(windows) ? n : 0));
    SkipBoxes = {};
    SkipBoxes[kOutputReport] = kIdCbSkipReportName;
    SkipBoxes[kTrackingStyle] = kIdCbSkipTrackingStyle;
    SkipBoxes[kDriveChoices] = kIdCbSkipDriveChoices;
    SkipBoxes[kIniFiles] = kIdCbSkipIniFiles;
    SkipBoxes[kRegistryKeys] = kIdCbSkipRegistryKeys;
    // Until the settings store loads them, the tracking mode is the first start's.
    SetChecked(TrackMode ? kIdRBtnDiskContents : kIdRBtnFileTime, true);
    SetText(kIdFpTrackModeLabel, Text(TrackMode ? kIdRBtnDiskContents : kIdRBtnFileTime));
    // A shortcut or a dropped file passes the name in quotes.
    std::string installProgram = core::WithoutQuotes(InstallProgramArgument(options_.commandLine));
    if (!installProgram.empty()) SetText(kIdEditInstallName, installProgram);
    SetEnabled(kIdBtnNext, true);
    // One run per program folder: a window started while another run is at
    // work on this folder's work files gives way to it.
    if (!TakeRunLockAtStart()) return;
    // (4) The drive rows.
    BuildDriveRows();
    // (5) The settings with the resume test, and (6) the default report name.
    LoadSettings();
    if (RefusedStart) return;
    ChooseDefaultReportName();
    if (RunState == tracking::RunState::Resumed) {
        // A resumed run's report name is checked now, not after the install:
        // Install Done then asks for another name first.
        if (std::string problem = ReportNameProblem(); !problem.empty()) {
            reportNameRejected_ = true;
            toolkit::ShowMessage(Handle(), problem + "\n\nInstall Done asks for another name.",
                                 MB_OK | MB_ICONEXCLAMATION);
        }
    } else {
        // The wizard records nothing: the lock waits for Finish.
        runLock_.Release();
    }
}

namespace {

// Brings the main window of another Sentrix process to the front, restored
// when it is minimised.
BOOL CALLBACK RaiseOtherMainWindow(HWND window, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64];
    if (process == GetCurrentProcessId() || !IsWindowVisible(window) ||
        !GetClassNameA(window, className, sizeof(className)) ||
        std::string(className) != kMainWindowClass)
        return TRUE;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return FALSE;
}

}  // namespace

bool TForm1::TakeRunLockAtStart() {
    runLock_ = tracking::RunLock::TryTake(ProgramDir);
    if (runLock_.Held()) return true;
    RefuseStart(tracking::RunLockBusyText(ProgramDir));
    EnumWindows(RaiseOtherMainWindow, 0);
    return false;
}

bool TForm1::HelpHook(unsigned command, unsigned long data) {
    if (command != toolkit::kHelpCommandContextPopup || IsPopupContext(data)) return true;
    // A page's or message's topic is not a pop-up: open it in full instead.
    toolkit::App().RunHelpSystem(Handle(), toolkit::kHelpCommandContext, data);
    return false;
}

void TForm1::BtnHelpClick() {
    toolkit::App().HelpContext(Handle(), NotebookSub().HelpContext(NotebookSub().ActivePage()));
}

void TForm1::BtnHelpTooClick() {
    int context = 0;
    switch (RunState) {
        case tracking::RunState::BeforePhase:
            context = 8;
            break;
        case tracking::RunState::InstallStarted:
            context = 9;
            break;
        case tracking::RunState::LaunchFailed:
            context = 18;
            break;
        case tracking::RunState::Resumed:
            context = 10;
            break;
        case tracking::RunState::AfterPhase:
            context = 11;
            break;
        case tracking::RunState::InstallEnded:
            context = 69;
            break;
        default:
            return;
    }
    toolkit::App().HelpContext(Handle(), context);
}

void TForm1::BtnAboutClick() {
    TAboutForm about(Handle());
    about.ShowModal();
}

void TForm1::RBtnFileTimeClick(int clickedId) {
    TrackMode = clickedId == kIdRBtnFileTime ? 0 : 1;
}

void TForm1::PaintImage(int, HDC dc, const RECT& rect) {
    // The picture beside the pages: a sunken frame around a deep blue field
    // with a magnifying glass over a page of lines.
    RECT r = rect;
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    for (int y = r.top; y < r.bottom; ++y) {
        int shade = 40 + 120 * (y - r.top) / std::max<LONG>(1, r.bottom - r.top);
        RECT line{r.left, y, r.right, y + 1};
        HBRUSH brush = CreateSolidBrush(RGB(0, shade / 3, shade));
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
    RECT page{r.left + 12, r.top + 40, r.right - 12, r.top + 130};
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int y = page.top + 10; y < page.bottom - 6; y += 10) {
        RECT text{page.left + 6, y, page.right - 6, y + 2};
        FillRect(dc, &text, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    HPEN pen = CreatePen(PS_SOLID, 4, RGB(160, 96, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int cx = r.left + (r.right - r.left) / 2 + 4, cy = r.top + 100;
    Ellipse(dc, cx - 16, cy - 16, cx + 16, cy + 16);
    MoveToEx(dc, cx + 11, cy + 11, nullptr);
    LineTo(dc, cx + 24, cy + 26);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace ui
