#pragma once
// TForm1, the main window: the wizard's pages, the drive rows, the install
// program page and the help routing; the run's state lives here too.

#include "ui/control_ids.h"
#include "ui/dir_list_pop.h"
#include "ui/drive_rows.h"

#include "ui/toolkit/application.h"
#include "ui/toolkit/form.h"
#include "ui/toolkit/page_stack.h"

#include "core/lists.h"
#include "tracking/control/after_outcome.h"
#include "tracking/settings/clean_registry.h"
#include "tracking/model/drive_rows.h"
#include "tracking/platform/exe_type.h"
#include "tracking/model/run_description.h"
#include "tracking/control/run_lock.h"
#include "tracking/settings/run_once.h"
#include "tracking/model/run_state.h"
#include "tracking/settings/settings.h"
#include "tracking/settings/settings_key.h"
#include "tracking/settings/settings_load.h"
#include "tracking/settings/stored_run.h"
#include "tracking/model/work_file_set.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// Pages of NotebookSub.
enum SubPage : int {
    kIntroPage,
    kInstallProg,
    kInstallName,
    kOutputReport,
    kTrackingStyle,
    kDriveChoices,
    kIniFiles,
    kRegistryKeys,
    kFinalPage,
    kReportPage,
    kTwoPhase,
    kSubPageCount
};
// Pages of NotebookMain.
enum MainPage : int { kGetInfo, kInstalling };

struct MainFormOptions {
    // The program's whole command line; what follows the program path becomes
    // the install program.
    std::string commandLine;
    DriveListing drives = DriveListing::System();
    // The help system that every help request reaches after the help hook;
    // empty: the help viewer over the help file beside the program.
    toolkit::HelpSystem helpSystem;
    // The program file; its name with .HLP names the help file.
    std::string programPath;
    // The settings key below HKEY_CURRENT_USER, and the maker's key whose
    // "Sentrx" subkey the CleanRegistry switch deletes (tests use keys of their own).
    std::string settingsKeyPath = std::string(tracking::kSettingsKeyPath);
    std::string makerKeyPath = std::string(tracking::kMakerKeyPath);
    // The one-time start list below HKEY_CURRENT_USER that a shutdown during
    // a run writes to.
    std::string runOnceKeyPath = std::string(tracking::kRunOnceKeyPath);
    // What happens once a shutdown has stored the run: the program ends, as
    // the session does (tests keep their process).
    std::function<void()> endProgram = [] { ExitProcess(0); };
};

class TForm1 : public toolkit::Form {
public:
    // Creates the window (hidden) and runs FormCreate, then creates the folder
    // picker, which lives until a run begins.
    explicit TForm1(MainFormOptions options);
    ~TForm1() override;

    // Event handlers.
    void BtnNextClick();
    void BtnPrevClick();
    void NotebookSubPageChanged();
    void RBtnFileTimeClick(int clickedId);
    void BtnHelpClick();
    void BtnHelpTooClick();
    void BtnAboutClick();
    void BtnCancelClick();
    void BtnFinishClick();
    void BtnDoneClick();
    void BtnAbortClick();
    void BtnSelectClick();
    void btnAddINIClick();
    void btnDelINIClick();
    void EditInstallNameChange();
    void BtnBrowseClick();
    void DriveBtnClick(int row);
    // The application's help handler: true lets the help system go on.
    bool HelpHook(unsigned command, unsigned long data);

    // The watched roots of the drive rows, in row order, each folder once
    // (a note for each row on a folder already watched under another name).
    core::WatchList BuildWatchList(std::vector<std::string>* notes = nullptr);

    // The status routine of a run: both lines set and painted at once.
    void ShowStatus(const std::string& caption, const std::string& detail);
    // The completion notice of the install watch, on the window's thread,
    // with the install program's exit code when the watch could read it.
    void InstallFinished(std::optional<unsigned long> exitCode = std::nullopt);
    void InstallWatchFailed(std::exception_ptr failure);
    // Starts the install program and its watch; false (the system's error
    // code the thread's last error) when it could not be started.
    bool LaunchInstaller();

    // The run across two starts: the two-phase pause at the end of the
    // before-phase, the shutdown message, and the resume at start-up.
    void PauseTwoPhase();
    void WMEndSession(bool sessionEnds);
    // Resumes a stored run found at start-up over the choices loaded for it,
    // or offers to discard it when it cannot be finished; kept, it stays
    // stored and the start gives way.
    void ResumeRun(const tracking::StoredRun& stored, const tracking::LoadedChoices& choices);

    // The settings store: loaded at start, saved at close.
    bool CleanRegistrySwitch();
    void LoadSettings();
    void ChooseDefaultReportName();
    void SaveSettings();
    // A report name confirmed in the save dialog: taken, and Next enabled
    // only on a fixed or a network drive.
    void ReportNameChosen(const std::string& path);
    // The report name on its panel and on every label that shows it.
    void SetReportName(const std::string& path);
    // Why the report cannot be written where PanelReportName names it (a
    // drive that is not fixed or a network drive, a device, a work file, a
    // folder, a file that cannot be created), naming it; empty when it can.
    std::string ReportNameProblem();
    // The same for one file of the report (the text, JSON or HTML one).
    std::string ReportFileProblem(const std::string& name);
    // The box and the values of background changes as loaded from the
    // settings key (an empty list: the shipped one).
    void ApplyBackgroundSettings(bool on, int32_t quietLookSeconds, const std::string& listSetting);
    // An INI file confirmed in the open dialog: listed (once more if listed already).
    void AddIniFile(const std::string& path);

    // The items of a list box, in its order, and its replacement.
    std::vector<std::string> ListItems(int id);
    void SetListItems(int id, const std::vector<std::string>& items);
    // The run's description from the window's controls, and its work files.
    tracking::RunDescription DescribeRun();
    // The names of the files the boxes of the report-name page ask for,
    // beside run.reportName.
    void AddOutputNames(tracking::RunDescription& run);
    tracking::WorkFileSet WorkFiles();

    // Pages.
    toolkit::PageStack& NotebookMain() { return *notebookMain_; }
    toolkit::PageStack& NotebookSub() { return *notebookSub_; }
    TDirListPop& DirListPop() { return *dirListPop_; }

    // Drive rows: the controls of row i have the identifiers kIdDriveButton0 + i,
    // kIdDriveStateLabel0 + i and kIdDriveDirLabel0 + i.
    int DriveRowCount() const { return static_cast<int>(drives_.size()); }
    int DriveState(int row) { return Get(kIdDriveStateLabel0 + row).tag; }
    // Gives row i a state's caption, colour and button help context (the tag too).
    void SetDriveState(int row, int state);
    // Shows `text` in row i's folder label, sized to it.
    void SetDriveDir(int row, const std::string& text);

    // The state of a run (read by the next steps of the program).
    tracking::RunState RunState = tracking::RunState::Wizard;
    tracking::ExeType ExeType = tracking::kExeTypeNone;
    std::uint8_t TrackMode = 1;
    std::string ProgramDir;  // the work folder (tracking::WorkFolder), with a trailing backslash
    std::string WindowsDir;  // with a trailing backslash
    std::string HelpFile;
    FILETIME StartTime{};
    // Background changes: the quiet look's seconds and the list as the
    // settings key holds them, saved back as they were read.
    int32_t QuietLookSeconds = tracking::kDefaultQuietLookSeconds;
    std::string BackgroundListSetting;
    // Set only by the CleanRegistry switch: the close then saves and deletes nothing.
    bool CleanRegistryFlag = false;
    // Set when this start gave way (another run uses the program's folder, or
    // a stored run cannot be finished and the user keeps it): no window is
    // shown, and nothing is saved or deleted.
    bool RefusedStart = false;
    // The skip box of each page of NotebookSub, or 0 where a page has none.
    std::array<int, kSubPageCount> SkipBoxes{};

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnCloseQuery() override;
    void OnClose() override;
    void PaintImage(int id, HDC dc, const RECT& rect) override;

private:
    void FormCreate();
    void BuildControls();
    void AddPage(int page, std::initializer_list<toolkit::ControlDesc> controls);
    void WireHandlers();
    void BuildDriveRows();
    void CopyPageToSummary(int page);
    int NextTarget(int from, int step);
    void EnableNextForDrives();
    void ShowPickerFor(int row);
    std::vector<tracking::DriveRow> CurrentDriveRows();
    void ApplyDriveRows(const std::vector<tracking::DriveRow>& rows);
    void SetTopmost(bool topmost);
    void ShowRunStrip();
    void ShowReportPage(const std::string& reportName);
    // A message naming each .reg file of the run that holds gaps, and how many.
    void ShowRegFileGaps(const tracking::RunDescription& run);
    void ShowEndPage(int page, int focus);
    void SetClientSizeTo(int id, int right, int below);
    void DeleteWorkFilesUnlessStored();
    void NoteFoldersWatchedOnce();
    // The run lock: at start-up (refusing the start when another run holds
    // it) and at Finish (refusing the run).
    bool TakeRunLockAtStart();
    bool TakeRunLockForRun();
    void RefuseStart(const std::string& text);
    // Asks whether to discard a stored run that cannot be finished; kept, the
    // start gives way.
    void OfferToDiscard(const std::string& why);
    // True, after saying so, when a run stored by another start waits for its report.
    bool StoredRunWaiting();
    // Loops over the check and the save dialog until the report name can be
    // used; false when the user cancels the dialog.
    bool EnsureUsableReportName();
    bool OnReportDrive(const std::string& path);
    bool ChooseReportName();
    bool RunWaitsForReport() const;
    // What this run sets aside, its list loaded once: chosen at Finish from
    // the box (false, after saying why, for a list that cannot be used) or
    // by a stored run (raising BackgroundListError), and added to DescribeRun.
    bool ChooseBackgroundAtFinish();
    void ChooseRunBackground(unsigned long quietLookSeconds, const std::string& listName);
    void AddBackgroundChoice(tracking::RunDescription& run);
    // What the box, the quiet look's seconds and the list setting would set
    // aside ("a quiet look of 30 seconds, the list NAME"); empty for nothing.
    std::string BackgroundChosenBy();
    // The summary page's rows of the other outputs and of background changes.
    void ShowOutputsOnSummary();
    // The outputs of `run` beside its report, by their names ("a.json,
    // folder a.capture"; empty for none), and the same as the strip's line
    // of a resumed run (empty for none).
    static std::string OutputsWritten(const tracking::RunDescription& run);
    static std::string OutputsOnStrip(const tracking::RunDescription& run);
    // True when no file made from the report's name is there already, or the
    // user agrees to replace those that are.
    bool ReplacingOutputsAgreed();
    // The report is written: the stored run and the work files go, and the
    // lock with them.
    void FinishRun();
    // Erases "Survival" when the run is stored there.
    void ForgetStoredRun();
    // A failure ended a phase: the strip says so instead of the last step.
    void ShowRunStopped(const std::exception& failure);
    void ReportNotWritten(tracking::RunState waitingState, const tracking::AfterOutcome& outcome);
    void ShowIncomplete(const tracking::AfterOutcome& outcome);

    MainFormOptions options_;
    std::unique_ptr<toolkit::PageStack> notebookMain_;
    std::unique_ptr<toolkit::PageStack> notebookSub_;
    std::unique_ptr<TDirListPop> dirListPop_;
    std::vector<tracking::DriveRow> drives_;
    // Shared with the install watch: null once the window object is gone, so
    // a late completion notice finds no window to touch.
    std::shared_ptr<TForm1*> alive_;
    // Held while this window owns the work files of the program's folder.
    tracking::RunLock runLock_;
    // The run is stored in the settings (resumed, or paused): its work files
    // and "Survival" stay at close unless the user discards it.
    bool runStored_ = false;
    // A resumed run as the store gives it back: the roots of its
    // before-pictures, the install program it started and the files it writes.
    std::optional<tracking::RunDescription> resumedRun_;
    // The drive rows stored with a resumed run that are not the window's (the
    // drives changed): a close leaves them as they are, since the window's
    // rows are only the defaults of a wizard never walked.
    bool keepStoredDriveRows_ = false;
    // The exit code of the install program this start waited for.
    std::optional<unsigned long> installExitCode_;
    // The install program's file as read at the start of this start's run.
    std::optional<tracking::InstallerIdentity> installer_;
    unsigned long runQuietLookSeconds_ = 0;
    std::string runBackgroundListName_;
    std::shared_ptr<const tracking::BackgroundList> runBackgroundList_;
    bool reportWritten_ = false;
    bool discardRequested_ = false;    // Abort, or "Yes" to the close's question
    bool reportNameRejected_ = false;  // Install Done asks for another name first
};

}  // namespace ui
