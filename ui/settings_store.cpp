// The settings store on TForm1: the CleanRegistry switch, the load at start
// with its warnings, the default report name, the save at close, the report
// name dialog and the editing of the INI list.

#include "ui/main_form.h"
#include "ui/output_labels.h"

#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/warning_box.h"

#include "core/file_exists.h"
#include "core/io_error.h"
#include "tracking/reports/output_clash.h"
#include "tracking/reports/report_destination.h"
#include "tracking/model/report_name.h"
#include "tracking/settings/settings.h"
#include "tracking/settings/settings_load.h"
#include "tracking/settings/stored_run.h"

#include "ui/help_routing.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ui {
namespace {

// The program's first argument, as the system splits a command line: quoted,
// or up to the next blank; empty when there is none.
std::vector<std::string> FirstArgumentOf(const std::string& commandLine) {
    std::string rest = InstallProgramArgument(commandLine);
    // Leading blanks are skipped, and a rest with nothing but blanks gives an empty list. For
    // `"C:\a b" x` the closing quote is at 7, so the six characters from 1 on, `C:\a b`, are
    // returned without the quotes.
    size_t begin = rest.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    if (rest[begin] == '"') {
        // With no closing quote, everything after the opening one is the argument.
        size_t close = rest.find('"', begin + 1);
        return {rest.substr(begin + 1,
                            close == std::string::npos ? std::string::npos : close - begin - 1)};
    }
    size_t end = rest.find_first_of(" \t", begin);
    return {rest.substr(begin, end == std::string::npos ? std::string::npos : end - begin)};
}

// The separator stays on the result: "C:\out\a.rpt" gives "C:\out\", "C:a.rpt" gives "C:", and a
// bare "a.rpt" gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t end = path.find_last_of("\\:");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace

bool TForm1::CleanRegistrySwitch() {
    if (!tracking::CleanRegistrySwitch(FirstArgumentOf(options_.commandLine),
                                       options_.makerKeyPath))
        return false;
    // Terminate only posts the quit message, so code after this call still runs; the flag and the
    // true result tell the rest of the program that it is ending.
    CleanRegistryFlag = true;
    toolkit::App().Terminate();
    return true;
}

// Row i describes drives_[i]: letter and type come from the drive table, state and folder from the
// controls. ApplyDriveRows goes by the same positions, so the order must not change between the
// two.
std::vector<tracking::DriveRow> TForm1::CurrentDriveRows() {
    std::vector<tracking::DriveRow> rows;
    for (int i = 0; i < DriveRowCount(); ++i) {
        tracking::DriveRow row;
        row.letter = drives_[i].root[0];
        row.driveType = drives_[i].type;
        row.state = DriveState(i);
        row.folder = Text(kIdDriveDirLabel0 + i);
        rows.push_back(row);
    }
    return rows;
}

// Rows are matched by position and not by drive letter, so the caller must know that the drives
// are the same ones. The shorter of the two lists ends the loop.
void TForm1::ApplyDriveRows(const std::vector<tracking::DriveRow>& rows) {
    for (int i = 0; i < DriveRowCount() && i < static_cast<int>(rows.size()); ++i) {
        // The load gives only the states the rows know (any other reads as NO).
        SetDriveState(i, rows[i].state);
        SetDriveDir(i, rows[i].folder);
    }
}

void TForm1::LoadSettings() {
    // A key that cannot be written must not keep the window from opening: it
    // is read as it is, and a failed save at close says so in the error report.
    tracking::SettingsKey key = tracking::SettingsKey::ForLoading(options_.settingsKeyPath);
    // Read before the choices, since LoadChoices and the warnings below both depend on whether a
    // run is stored.
    const tracking::StoredRun stored = tracking::ReadStoredRun(key);
    const bool runStored = stored.Kind() != tracking::ResumeKind::None;
    tracking::LoadedChoices choices =
        tracking::LoadChoices(key, CurrentDriveRows(), WindowsDir, runStored);
    // Zero means file times, any other value disk contents; the two radio buttons are set as
    // opposites and the summary label copies the caption of the checked one.
    TrackMode = choices.trackMode;
    SetChecked(kIdRBtnDiskContents, TrackMode != 0);
    SetChecked(kIdRBtnFileTime, TrackMode == 0);
    SetText(kIdFpTrackModeLabel, Text(TrackMode ? kIdRBtnDiskContents : kIdRBtnFileTime));
    SetChecked(kIdCbJsonReport, choices.jsonReport);
    SetChecked(kIdCbHtmlReport, choices.htmlReport);
    ApplyBackgroundSettings(choices.backgroundChanges, choices.quietLookSeconds,
                            choices.backgroundList);
    SetChecked(kIdCbRedoReg, choices.redoReg);
    SetChecked(kIdCbUndoReg, choices.undoReg);
    SetChecked(kIdCbCaptureFiles, choices.captureFiles);
    SetListItems(kIdLbIniFiles, choices.iniFiles);
    SetListItems(kIdLbRegistryKeys, choices.ignoredBranches);
    // The boxes are indexed by page number, the stored flags from zero: kFirstSkipPage reads entry
    // 0, the page after it entry 1. SaveSettings uses the same offset.
    for (int page = tracking::kFirstSkipPage; page <= kRegistryKeys; ++page)
        SetChecked(SkipBoxes[page], choices.skipPages[page - tracking::kFirstSkipPage]);
    // With a changed set of drives, a stored row could land on another drive, so the window keeps
    // the rows it has.
    if (choices.drivesUnchanged) ApplyDriveRows(choices.rows);
    for (const tracking::SettingsWarning& warning : choices.warnings) {
        // A stored run that keeps its own roots does not need the rows: the
        // user cannot make a choice on the status strip anyway.
        if (runStored && stored.watchRoots &&
            warning.helpContext == tracking::kDriveChoicesHelpContext)
            continue;
        toolkit::ShowWarning(Handle(), warning.text, warning.helpContext);
    }
    // Comes last because ResumeRun writes its own texts over controls filled above and sets the
    // run state; it may also ask the user whether to discard the run.
    if (runStored) ResumeRun(stored, choices);
}

void TForm1::ChooseDefaultReportName() {
    SetReportName(tracking::ChooseDefaultReportName(Text(kIdPanelReportName), ProgramDir));
}

// The summary and the ReportPage show the name wherever it was set: a
// skipped report-name page, a resumed run or the save dialog alike.
void TForm1::SetReportName(const std::string& path) {
    // The panel is the copy that is read back, by the default name and by the save dialog for its
    // folder; the two labels are only written here.
    SetText(kIdPanelReportName, path);
    SetText(kIdFpReptNameLabel, path);
    SetText(kIdReportNameLabel, path);
}

namespace {

// Puts the clash found among the run's outputs into a sentence for the user; an empty string means
// there is none.
std::string OutputClashProblem(const tracking::RunDescription& run) {
    const std::optional<tracking::OutputClash> clash = tracking::FindOutputClash(
        tracking::RunOutputList(run.reportName, run.jsonName, run.htmlName, run.redoRegName,
                                run.undoRegName, run.captureFolder));
    if (!clash) return {};
    const tracking::RunOutput& first = clash->first;
    const tracking::RunOutput& second = clash->second;
    switch (clash->why) {
        case tracking::OutputClash::Why::SameFile:
            return Capitalised(OutputLabel(first)) + " would be written to " + first.path +
                   ", the file of " + OutputLabel(second) + ".";
        // Here the second output is the capture folder and the first is the file that would lie
        // inside it.
        case tracking::OutputClash::Why::InsideCapture:
            return "The capture folder " + second.path + " would hold " + OutputLabel(first) +
                   ", " + first.path + ".";
        // The path is that of the temporary file, but the label must name the output the user
        // knows, so HtmlPart is shown as Html. Only the kind is passed on, with an empty path.
        case tracking::OutputClash::Why::TemporaryExists:
            return Capitalised(OutputLabel({first.kind == tracking::OutputKind::HtmlPart
                                                ? tracking::OutputKind::Html
                                                : first.kind,
                                            ""})) +
                   " is written through " + first.path +
                   ", which exists already: move that file or choose another name.";
    }
    return {};
}

}  // namespace

// Returns the first problem found, or an empty string when every output can be used. Clashes are
// looked for first because they lie between two names, and ReportFileProblem sees just one at a
// time.
std::string TForm1::ReportNameProblem() {
    const tracking::RunDescription run = DescribeRun();
    if (std::string clash = OutputClashProblem(run); !clash.empty()) return clash;
    for (const std::string* name :
         {&run.reportName, &run.jsonName, &run.htmlName, &run.redoRegName, &run.undoRegName}) {
        // An empty name is passed over; OnReportDrive would otherwise be asked about a drive that
        // is not there.
        if (name->empty()) continue;
        if (std::string problem = ReportFileProblem(*name); !problem.empty()) return problem;
    }
    if (!run.captureFolder.empty()) {
        // The probe can refuse in two ways, with a returned reason or with an IoError, and both
        // end up as text for the same message box.
        try {
            if (std::string why = tracking::ProbeCaptureFolder(run.captureFolder); !why.empty())
                return "The files cannot be captured in " + run.captureFolder + ": it " + why + ".";
        } catch (const core::IoError& failure) {
            return "The files cannot be captured in " + run.captureFolder + ": " + failure.what() +
                   ".";
        }
    }
    return {};
}

// Tests one output file and gives the reason it cannot be used, or an empty string. The checks on
// the name come before the probe, so a device, a work file or a folder is turned down without
// probing it.
std::string TForm1::ReportFileProblem(const std::string& name) {
    if (!OnReportDrive(name))
        return "The report cannot be written to " + name +
               ": reports go to a fixed or a network drive.";
    if (tracking::IsDeviceName(name)) return name + " names a device, not a file.";
    if (!tracking::WorkFileNamedBy(name, WorkFiles()).empty())
        return name + " is the name of a work file of the run.";
    if (core::IsExistingFolder(name)) return name + " is a folder.";
    try {
        tracking::ProbeReportDestination(name);
    } catch (const core::IoError& failure) {
        return "The report cannot be written to " + name + ": " + failure.what() + ".";
    }
    return {};
}

// Asks again until the names pass or the user leaves the dialog without choosing. Each choice is
// checked afresh, since a new report name may bring a different problem. On false, the last name
// chosen stays set.
bool TForm1::EnsureUsableReportName() {
    for (std::string problem = ReportNameProblem(); !problem.empty();
         problem = ReportNameProblem()) {
        toolkit::ShowMessage(Handle(), problem + "\n\nChoose another name for the report.",
                             MB_OK | MB_ICONEXCLAMATION);
        if (!ChooseReportName()) return false;
    }
    return true;
}

// Collects the choices from the controls and members and writes them in one call. Nothing is
// caught here, so a registry failure goes to the caller; WMEndSession calls this only after the
// run itself is stored.
void TForm1::SaveSettings() {
    tracking::SettingsKey key(options_.settingsKeyPath);
    tracking::Settings settings;
    // No rows are written where the stored ones stay as they are.
    if (!keepStoredDriveRows_) settings.drives = tracking::StoredDrives(CurrentDriveRows());
    settings.trackMode = TrackMode;
    settings.iniFiles = ListItems(kIdLbIniFiles);
    settings.keysToIgnore = ListItems(kIdLbRegistryKeys);
    settings.jsonReport = Checked(kIdCbJsonReport);
    settings.htmlReport = Checked(kIdCbHtmlReport);
    settings.backgroundChanges = Checked(kIdCbBackgroundChanges);
    settings.quietLookSeconds = QuietLookSeconds;
    settings.backgroundList = BackgroundListSetting;
    settings.redoReg = Checked(kIdCbRedoReg);
    settings.undoReg = Checked(kIdCbUndoReg);
    settings.captureFiles = Checked(kIdCbCaptureFiles);
    for (int page = tracking::kFirstSkipPage; page <= kRegistryKeys; ++page)
        settings.pagesToSkip[page - tracking::kFirstSkipPage] = Checked(SkipBoxes[page]);
    tracking::WriteSettings(key, settings);
}

void TForm1::BtnSelectClick() {
    ChooseReportName();
}

// True once a name was chosen and set. A cancelled dialog changes nothing, which
// EnsureUsableReportName takes as giving up.
bool TForm1::ChooseReportName() {
    toolkit::FileDialog SaveDialog1;
    SaveDialog1.title = "Choose Report Filename";
    SaveDialog1.filter = "Report files|*.RPT";
    SaveDialog1.defaultExt = "RPT";
    SaveDialog1.overwritePrompt = true;
    SaveDialog1.pathMustExist = true;
    SaveDialog1.initialDir = FolderOf(Text(kIdPanelReportName));
    if (!SaveDialog1.ExecuteSave(Handle())) return false;
    // Asked for at Finish or Install Done, the name only goes on the panel:
    // Next belongs to the report-name page.
    if (NotebookSub().ActivePage() == kOutputReport && RunState == tracking::RunState::Wizard)
        ReportNameChosen(SaveDialog1.fileName);
    else
        SetReportName(SaveDialog1.fileName);
    return true;
}

// Reports go to a fixed or a network drive, taken from the name's first
// three characters (a name with two backslashes in front is on neither).
bool TForm1::OnReportDrive(const std::string& path) {
    // "C:\out\a.rpt" asks about "C:\"; a name shorter than three characters is passed whole.
    const UINT type = options_.drives.driveType(path.substr(0, 3));
    return type == DRIVE_FIXED || type == DRIVE_REMOTE;
}

// The name is shown even when its drive will not do, but Next is then disabled, which holds the
// user on the page. Focus moves only to an enabled button.
void TForm1::ReportNameChosen(const std::string& path) {
    SetReportName(path);
    const bool suitable = OnReportDrive(path);
    SetEnabled(kIdBtnNext, suitable);
    if (suitable) FocusControl(kIdBtnNext);
}

void TForm1::btnAddINIClick() {
    toolkit::FileDialog OpenDialog2;
    OpenDialog2.title = "Select INI file";
    OpenDialog2.filter = "INI files|*.INI";
    OpenDialog2.defaultExt = "INI";
    OpenDialog2.fileMustExist = true;
    OpenDialog2.initialDir = WindowsDir;
    if (OpenDialog2.ExecuteOpen(Handle())) AddIniFile(OpenDialog2.fileName);
}

// No check for duplicates is made: a file chosen twice is listed twice.
void TForm1::AddIniFile(const std::string& path) {
    SendMessageA(Item(kIdLbIniFiles), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

void TForm1::btnDelINIClick() {
    HWND list = Item(kIdLbIniFiles);
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // Keeps a selection so that Delete can be pressed repeatedly. Removing item 2 of three leaves
    // a count of 2 and selects min(2, 1) = 1; removing item 0 selects the one that moved up into
    // its place.
    if (count > 0)
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(std::min(selected, count - 1)), 0);
}

std::vector<std::string> TForm1::ListItems(int id) {
    HWND list = Item(id);
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence one
        // character more here and the cut back to length afterwards. An error result, which is
        // negative, counts as length 0.
        std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length > 0 ? length : 0));
        items.push_back(text);
    }
    return items;
}

// The list is emptied first, so the items replace what was there instead of being added to it.
void TForm1::SetListItems(int id, const std::vector<std::string>& items) {
    HWND list = Item(id);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

}  // namespace ui
