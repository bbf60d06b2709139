/*
 * Takes one install of the sample installer through the real window, and through sentrix-cli so
 * that the two reports can be compared. SetUp and Prepare lay out the same starting state, and
 * Choices and CliChoices describe it to the two programs, so a change to one of them needs its
 * match in the other. A windowed run goes from Finish through WaitForStatus to ReportAndClose, or
 * stops in AbortAndWaitForTheEnd. The report name read on the summary page is handed back to the
 * test, which passes it on to the closing step.
 */
#include "tests/ui_e2e/window_run.h"

#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/line_diff.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/wine_font_branches.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/message_box.h"
#include "tests/ui_driver/wait.h"
#include "tests/ui_e2e/checks.h"
#include "tracking/model/drive_rows.h"
#include "ui/control_ids.h"

#include <windows.h>

#include <cctype>

namespace e2e {

using uidriver::TextOf;

namespace {

// The work files a before-phase over the fixture's choices leaves in the
// program's folder, and those only an after-phase makes.
constexpr const char* kBeforeWorkFiles[] = {"Sentrx$$.$$1", "REG$$$$$.$$1", "APP.$$1",
                                            "SYSTEM.$$1"};
// DEV$$$$$.$$1 stands here in spite of its ending, so ExpectWorkFilesOfTheBeforePhase does not ask
// for it.
constexpr const char* kAfterWorkFiles[] = {"Sentrx$$.$$2", "REG$$$$$.$$2", "APP.$$2",
                                           "SYSTEM.$$2",   "DEV$$$$$.$$1", "DEV$$$$$.$$2"};

}  // namespace

// Nothing is escaped: the text must hold no quote and must not end in a backslash, which would
// escape the closing quote under the usual Windows argument rules.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void WindowRun::SetUp() {
    installer = testsupport::BuiltProgram("sample_installer.exe");
    ::MessageBeep(MB_ICONASTERISK);  // Wine's volatile sound key, made before any picture
    // A fatal failure here ends SetUp, and googletest then skips the test body but still calls
    // TearDown.
    ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    Installer("--prepare " + InstallerWork());
}

// The key lies outside the scratch folder and has the same name for each test, so it is removed
// here, and tests on this fixture must not run side by side.
void WindowRun::TearDown() {
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str());
}

std::string WindowRun::InstallerWork() const {
    return testsupport::SampleInstallerWork(watched, appIni, systemIni, regPath);
}

void WindowRun::Installer(const std::string& arguments) {
    testsupport::RunSampleInstaller(arguments);
}

// The folder must go first, since CreateDirectoryA fails on one that exists. The INI files are not
// removed here; the installer's --prepare run resets them. A failed ASSERT_TRUE leaves only this
// method, so a caller such as TrackReport carries on.
void WindowRun::Prepare() {
    testsupport::RemoveTree(watched);
    ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str());
    Installer("--prepare " + InstallerWork());
}

// The tracking mode is left out, for TrackReport to add. The description must stay the text
// WalkToSummary types, or the two reports would differ.
std::string WindowRun::CliChoices() const {
    return "--watch " + Quoted(watched) + " --ini " + Quoted(appIni) + " --ini " +
           Quoted(systemIni) + " " + testsupport::IgnoreOptionsUnderWine() +
           " --description \"Sample 1.0\"";
}

tracking::Settings WindowRun::Choices(int32_t trackMode) const {
    tracking::Settings choices = UsualChoices();
    choices.trackMode = trackMode;
    choices.keysToIgnore = testsupport::IgnoredBranchesUnderWine();
    choices.pagesToSkip = {true, true, true, true, true};
    choices.iniFiles = {appIni, systemIni};
    std::vector<tracking::DriveRow> rows = tracking::SystemDriveRows();
    // Each drive is first switched off, with its own root as folder; only the drive that holds the
    // scratch folder is then turned on, for that folder alone.
    for (tracking::DriveRow& row : rows) {
        row.state = tracking::kDriveNo;
        row.folder = row.Root();
        // Row letters are compared in lower case: a watched path starting with "C" matches the row
        // "c". The cast keeps tolower defined for a char with a negative value.
        if (row.letter == std::tolower(static_cast<unsigned char>(watched[0]))) {
            row.state = tracking::kDriveDir;
            row.folder = watched;
        }
    }
    choices.drives = tracking::StoredDrives(rows);
    return choices;
}

// The checks are EXPECT ones because googletest's fatal ASSERT forms cannot be used in a function
// that returns a value.
std::string WindowRun::WalkToSummary(SentrixWindow& window, const std::string& installName,
                                     const std::string& commandLine) {
    window.Next();
    uidriver::ReplaceText(window[ui::kIdEditInstallName], installName);
    uidriver::ReplaceText(window[ui::kIdEditCmdLine], commandLine);
    window.Next();
    uidriver::ReplaceText(window[ui::kIdEditDescript], "Sample 1.0");
    window.Next();
    // Three presses of Next get this far only with the five pages skipped as Choices sets them.
    EXPECT_EQ(window.CurrentPage(), 8);
    // The name comes from the window, so the later steps open the very file the program announced.
    std::string reportName = TextOf(window[ui::kIdPanelReportName]);
    EXPECT_FALSE(reportName.empty());
    ::DeleteFileA(reportName.c_str());
    return reportName;
}

void WindowRun::PressFinish(const SentrixWindow& window) {
    uidriver::ClickToOpen(window[ui::kIdBtnFinish]);
}

// Returns as soon as the click is posted, when the before-phase may still be running; wait for its
// status before looking at its results.
std::string WindowRun::Finish(SentrixWindow& window, const std::string& installName,
                              const std::string& commandLine) {
    std::string reportName = WalkToSummary(window, installName, commandLine);
    PressFinish(window);
    return reportName;
}

void WindowRun::AbortAndWaitForTheEnd(SentrixWindow& window) {
    uidriver::ClickToOpen(window[ui::kIdBtnAbort]);
    window.Process().WaitForExit();
}

// The caption must match the whole label; a partial match keeps waiting until the timeout fails
// the test.
void WindowRun::WaitForStatus(const SentrixWindow& window, const std::string& caption) {
    uidriver::WaitOrFail([&] { return TextOf(window[ui::kIdStatusLabel1]) == caption; },
                         "the status line " + caption, uidriver::Timeout(120000));
}

void WindowRun::ReportAndClose(SentrixWindow& window, const std::string& reportName) {
    uidriver::ClickToOpen(window[ui::kIdBtnDone]);
    ReportShownAndClose(window, reportName);
}

void WindowRun::ReportShownAndClose(SentrixWindow& window, const std::string& reportName) {
    // The page shows before the handler has loaded the preview and put
    // Close in front; the preview's focus is its last step.
    uidriver::WaitOrFail([&] { return uidriver::HasFocus(window[ui::kIdRichEdit1]); },
                         "the ReportPage with its preview focused", uidriver::Timeout(120000));
    EXPECT_TRUE(HasClientSize(window.Main(), 440, 294));
    EXPECT_FALSE(IsTopmost(window.Main()));
    EXPECT_TRUE(IsUsable(window[ui::kIdBtnClose]));
    EXPECT_TRUE(IsNotSeen(window[ui::kIdBtnCancel]));
    EXPECT_TRUE(HasText(window[ui::kIdReportNameLabel], reportName));
    // Only the line ends of the preview are evened out, so any other difference from the file
    // fails. This has to come before the click on Close, as the controls go with the process.
    EXPECT_EQ(testsupport::WithCrLf(TextOf(window[ui::kIdRichEdit1])),
              testsupport::ReadFileBytes(reportName));
    uidriver::Click(window[ui::kIdBtnClose]);
    window.Process().WaitForExit();
}

uidriver::Control WindowRun::WaitForSaveDialog(const SentrixWindow& window) {
    // Message boxes and common dialogs share this window class, so the title is what tells the
    // dialog apart.
    return uidriver::WaitForTopWindow(window.ProcessId(), uidriver::kMessageBoxClass,
                                      "Choose Report Filename");
}

std::string WindowRun::RefusedStart() {
    uidriver::Program second = uidriver::Program::Start(Quoted(SentrixWindow::ProgramPath()));
    const uidriver::ShownMessage box =
        uidriver::WaitForMessageBox(second.Id(), uidriver::Timeout(60000));
    // Looked for while the box is still up: once it is dismissed the program ends, and finding no
    // window would prove nothing.
    EXPECT_EQ(uidriver::FindTopWindow(second.Id(), ui::kMainWindowClass, ""), nullptr)
        << "the refused start showed its window";
    uidriver::Dismiss(box);
    EXPECT_EQ(second.WaitForExit(), 1u);
    return box.text;
}

void WindowRun::ExpectNoWorkFile() {
    for (const char* name : kBeforeWorkFiles)
        EXPECT_FALSE(core::IsExistingFile(testsupport::BuiltProgram(name))) << name;
    for (const char* name : kAfterWorkFiles)
        EXPECT_FALSE(core::IsExistingFile(testsupport::BuiltProgram(name))) << name;
}

void WindowRun::ExpectWorkFilesOfTheBeforePhase() {
    for (const char* name : kBeforeWorkFiles)
        EXPECT_TRUE(core::IsExistingFile(testsupport::BuiltProgram(name))) << name;
}

WindowRun::Lines WindowRun::ReportLines(const std::string& reportName) {
    Lines lines = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(reportName));
    // A three-line report fails this check but still has its date masked; a shorter one is
    // returned as it is, without indexing past its end.
    EXPECT_GT(lines.size(), 3u) << reportName;
    if (lines.size() > 2) lines[2] = "(date)";
    return lines;
}

std::string WindowRun::Cli(const std::string& arguments) {
    return Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " " + arguments;
}

WindowRun::Lines WindowRun::TrackReport(const std::string& mode) {
    // This wipes the watched folder and the key, so a test must look at what a windowed install
    // left there before it calls TrackReport.
    Prepare();
    const std::string cliReport = scratch / "cli.rpt";
    // All that follows the lone "--" is the installer's own command line. The default mode "disk"
    // goes with Choices(1).
    testsupport::ProgramRun track = testsupport::RunProgram(
        Cli("track --mode " + mode + " " + CliChoices() + " --report " + Quoted(cliReport) +
            " -- " + Quoted(installer) + " " + InstallerWork()));
    EXPECT_EQ(track.exitCode, 0u) << track.err;
    return ReportLines(cliReport);
}

}  // namespace e2e
