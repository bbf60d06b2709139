// A whole run through the real window over the sample installer, as a
// person makes it: Finish, the status strip, the installer's end,
// "Install Done: &Report", the ReportPage; the report checked against the
// file and against what `sentrix-cli track` writes for the same run, in both
// modes. Then the ways a run stops short: the aborts, a start that fails, a
// report that cannot be created.

#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/line_diff.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/message_box.h"
#include "tests/ui_driver/wait.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "tracking/drive_rows.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <ostream>
#include <utility>

namespace e2e {
namespace {

using Lines = std::vector<std::string>;
using uidriver::TextOf;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        ::MessageBeep(MB_ICONASTERISK);  // Wine's volatile sound key, made before any picture
        ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
        Installer("--prepare " + InstallerWork());
    }
    void TearDown() override { ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str()); }

    std::string InstallerWork() const {
        return testsupport::SampleInstallerWork(watched, appIni, systemIni, regPath);
    }
    void Installer(const std::string& arguments) { testsupport::RunSampleInstaller(arguments); }

    // The stored choices: every page skipped, only the scratch folder watched
    // (a DIR> row on its drive), the fixture's two INI files, the mode given.
    tracking::Settings Choices(int32_t trackMode = 1) const {
        tracking::Settings choices = UsualChoices();
        choices.trackMode = trackMode;
        choices.pagesToSkip = {true, true, true, true, true};
        choices.iniFiles = {appIni, systemIni};
        std::vector<tracking::DriveRow> rows = tracking::SystemDriveRows();
        for (tracking::DriveRow& row : rows) {
            row.state = tracking::kDriveNo;
            row.folder = row.Root();
            if (row.letter == std::tolower(static_cast<unsigned char>(watched[0]))) {
                row.state = tracking::kDriveDir;
                row.folder = watched;
            }
        }
        choices.drives = tracking::StoredDrives(rows);
        return choices;
    }

    // Walks the wizard to its summary page with this install program and the
    // sample installer's work; returns the report's name (no file of that
    // name left from before).
    std::string WalkToSummary(SentrixWindow& window, const std::string& program) {
        window.Next();
        uidriver::ReplaceText(window[ui::kIdEditInstallName], program);
        uidriver::ReplaceText(window[ui::kIdEditCmdLine], InstallerWork());
        window.Next();
        uidriver::ReplaceText(window[ui::kIdEditDescript], "Sample 1.0");
        window.Next();
        EXPECT_EQ(window.CurrentPage(), 8);
        std::string reportName = TextOf(window[ui::kIdPanelReportName]);
        EXPECT_FALSE(reportName.empty());
        ::DeleteFileA(reportName.c_str());
        return reportName;
    }
    // Finish runs the before-phase inside its handler: the click is posted.
    static void PressFinish(const SentrixWindow& window) {
        uidriver::ClickToOpen(window[ui::kIdBtnFinish]);
    }
    std::string Finish(SentrixWindow& window) {
        std::string reportName = WalkToSummary(window, installer);
        PressFinish(window);
        return reportName;
    }
    static void WaitForStatus(const SentrixWindow& window, const std::string& caption) {
        uidriver::WaitOrFail([&] { return TextOf(window[ui::kIdStatusLabel1]) == caption; },
                             "the status line " + caption, uidriver::Timeout(120000));
    }
    // Abort, the one way on from a run that failed or that is to go no further.
    static void AbortAndWaitForTheEnd(SentrixWindow& window) {
        uidriver::ClickToOpen(window[ui::kIdBtnAbort]);
        window.Process().WaitForExit();
    }
    static void ExpectNoWorkFile() {
        for (const char* name :
             {"Sentrx$$.$$1", "Sentrx$$.$$2", "REG$$$$$.$$1", "REG$$$$$.$$2", "DEV$$$$$.$$1",
              "DEV$$$$$.$$2", "APP.$$1", "APP.$$2", "SYSTEM.$$1", "SYSTEM.$$2"}) {
            EXPECT_FALSE(core::IsExistingFile(testsupport::BuiltProgram(name))) << name;
        }
    }

    // The same install tracked by `sentrix-cli track --mode MODE`, from a
    // fresh fixture; the report's lines.
    Lines TrackReport(const std::string& mode) {
        testsupport::RemoveTree(watched);
        EXPECT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str());
        Installer("--prepare " + InstallerWork());
        const std::string cliReport = scratch / "cli.rpt";
        testsupport::ProgramRun track = testsupport::RunProgram(
            Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " track --mode " + mode +
            " --watch " + Quoted(watched) + " --ini " + Quoted(appIni) + " --ini " +
            Quoted(systemIni) + " --description \"Sample 1.0\" --report " + Quoted(cliReport) +
            " -- " + Quoted(installer) + " " + InstallerWork());
        EXPECT_EQ(track.exitCode, 0u) << track.err;
        return testsupport::SplitCrLfLines(testsupport::ReadFileBytes(cliReport));
    }

    testsupport::TempDir scratch;
    std::string watched = scratch / "watched";
    std::string appIni = scratch / "APP.INI";
    std::string systemIni = scratch / "SYSTEM.INI";
    std::string regPath = "SOFTWARE\\SentrixTest-window-run";
    std::string installer = testsupport::BuiltProgram("sample_installer.exe");
};

// The window's mode as stored and the same mode as track's option.
struct Mode {
    int32_t trackMode;
    const char* trackOption;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << "TrackMode " << mode.trackMode << ", --mode " << mode.trackOption;
}

class WholeWindowRun : public WindowRun, public ::testing::WithParamInterface<Mode> {};

TEST_P(WholeWindowRun, FinishToTheReportPageWritesTheReportTrackWrites) {
    std::string reportName;
    {
        SentrixWindow window("", "", Choices(GetParam().trackMode));
        reportName = Finish(window);
        const auto status = [&] { return TextOf(window[ui::kIdStatusLabel1]); };
        uidriver::WaitOrFail(
            [&] {
                return status() == "Installation in progress." ||
                       status() == "Install may be complete.";
            },
            "the install program to start", uidriver::Timeout(120000));
        EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
        EXPECT_TRUE(IsInTopmostBand(window.Main()));
        EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "Abort: No Report"));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnDone]));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnHelpToo]));
        EXPECT_FALSE(uidriver::IsShown(window[ui::kIdBtnFinish]));
        uidriver::WaitOrFail([&] { return status() == "Install may be complete."; },
                             "the install program to end");
        EXPECT_TRUE(HasText(window[ui::kIdStatusLabel2], ""));

        uidriver::ClickToOpen(window[ui::kIdBtnDone]);
        // The page shows before the handler has loaded the preview and put
        // Close in front; Close seen is its last step.
        uidriver::WaitOrFail([&] { return uidriver::IsSeen(window[ui::kIdBtnClose]); },
                             "the ReportPage", uidriver::Timeout(120000));
        EXPECT_TRUE(HasClientSize(window.Main(), 440, 294));
        EXPECT_FALSE(IsTopmost(window.Main()));
        EXPECT_TRUE(HoldsFocus(window[ui::kIdRichEdit1]));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnClose]));
        EXPECT_TRUE(IsNotSeen(window[ui::kIdBtnCancel]));
        const std::string report = testsupport::ReadFileBytes(reportName);
        EXPECT_EQ(testsupport::WithCrLf(TextOf(window[ui::kIdRichEdit1])), report);

        uidriver::Click(window[ui::kIdBtnClose]);
        window.Process().WaitForExit();
    }
    ExpectNoWorkFile();
    ASSERT_TRUE(core::IsExistingFile(reportName));
    Lines windowReport = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(reportName));
    ::DeleteFileA(reportName.c_str());

    Lines trackReport = TrackReport(GetParam().trackOption);
    ASSERT_GT(windowReport.size(), 3u);
    ASSERT_GT(trackReport.size(), 3u);
    windowReport[2] = trackReport[2] = "(date)";
    EXPECT_TRUE(testsupport::SameLines(windowReport, trackReport));
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeWindowRun, ::testing::Values(Mode{1, "disk"}, Mode{0, "time"}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param.trackMode == 1 ? "DiskContents" : "FileTime";
                         });

// The system's message text for a failed start, as the status line gives it:
// the program's name for its %1, no line break at the end.
std::string SystemText(DWORD code, const std::string& program) {
    DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(program.c_str())};
    char text[512];
    DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, code,
                         0, text, sizeof text, reinterpret_cast<va_list*>(inserts));
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) --length;
    return std::string(text, length);
}

TEST_F(WindowRun, AFailedLaunchShowsTheSystemsTextAndLeavesNothingBehind) {
    const std::string setup = scratch / "setup.exe";
    ASSERT_TRUE(::CopyFileA(installer.c_str(), setup.c_str(), FALSE));
    SentrixWindow window("", "", Choices());
    const std::string reportName = WalkToSummary(window, setup);
    // The program goes away after the wizard accepted it: the start fails.
    ASSERT_TRUE(::DeleteFileA(setup.c_str()));
    PressFinish(window);
    WaitForStatus(window, "ERROR. ");
    const std::string expected = SystemText(ERROR_FILE_NOT_FOUND, setup);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(HasText(window[ui::kIdStatusLabel2], expected));
    EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
    EXPECT_TRUE(IsInTopmostBand(window.Main()));
    EXPECT_TRUE(IsSeenDisabled(window[ui::kIdBtnDone]));
    EXPECT_TRUE(IsUsable(window[ui::kIdBtnHelpToo]));
    EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "&Abort: No Install"));
    AbortAndWaitForTheEnd(window);
    EXPECT_FALSE(core::IsExistingFile(reportName));
    ExpectNoWorkFile();
}

// A folder that stands where the report is to be written, removed at the end.
struct FolderInTheWay {
    explicit FolderInTheWay(std::string name) : path(std::move(name)) {
        made = ::CreateDirectoryA(path.c_str(), nullptr) != FALSE;
    }
    ~FolderInTheWay() { ::RemoveDirectoryA(path.c_str()); }
    std::string path;
    bool made;
};

TEST_F(WindowRun, AReportThatCannotBeCreatedShowsTheErrorReportAndNoReportPage) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window);
    WaitForStatus(window, "Install may be complete.");
    const FolderInTheWay folder(reportName);
    ASSERT_TRUE(folder.made) << reportName;
    uidriver::ClickToOpen(window[ui::kIdBtnDone]);
    const uidriver::ShownMessage box =
        uidriver::WaitForMessageBox(window.ProcessId(), uidriver::Timeout(120000));
    EXPECT_EQ(box.title, "Sentrix");
    EXPECT_EQ(box.text, "File access denied");
    uidriver::Dismiss(box);
    // Still the status strip, in the state of the failure: no ReportPage,
    // nothing to be done but abort.
    EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
    EXPECT_TRUE(IsInTopmostBand(window.Main()));
    EXPECT_TRUE(IsNotSeen(window[ui::kIdRichEdit1]));
    EXPECT_TRUE(IsSeenDisabled(window[ui::kIdBtnDone]));
    EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "Abort: No Report"));
    AbortAndWaitForTheEnd(window);
    ExpectNoWorkFile();
    EXPECT_FALSE(core::IsExistingFile(reportName));
}

TEST_F(WindowRun, AbortNoInstallDuringTheBeforePhaseStartsNothing) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window);
    WaitForStatus(window, "Recording Registry keys:");
    EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "&Abort: No Install"));
    AbortAndWaitForTheEnd(window);
    EXPECT_FALSE(core::IsExistingFile(watched + "\\new.txt")) << "the installer ran";
    EXPECT_FALSE(core::IsExistingFile(reportName));
    ExpectNoWorkFile();
}

TEST_F(WindowRun, AbortNoReportDuringTheAfterPhaseWritesNoReport) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window);
    WaitForStatus(window, "Install may be complete.");
    uidriver::ClickToOpen(window[ui::kIdBtnDone]);
    WaitForStatus(window, "Recording Registry keys:");
    AbortAndWaitForTheEnd(window);
    EXPECT_TRUE(core::IsExistingFile(watched + "\\new.txt")) << "the installer did not run";
    EXPECT_FALSE(core::IsExistingFile(reportName));
    ExpectNoWorkFile();
}

}  // namespace
}  // namespace e2e
