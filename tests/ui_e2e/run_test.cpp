// A whole run through the real window over the sample installer, as a
// person makes it: Finish, the status strip, the installer's end,
// "Install Done: &Report", the ReportPage; the report checked against the
// file and against what `sentrix-cli track` writes for the same run, in both
// modes. Then the ways a run stops short: the aborts, a start that fails, a
// report that cannot be created.

#include "core/file_exists.h"
#include "core/handles.h"
#include "tests/support/console_run.h"
#include "tests/support/line_diff.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/message_box.h"
#include "tests/ui_driver/wait.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/file_dialog.h"
#include "tests/ui_e2e/window_run.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <utility>

namespace e2e {
namespace {

using uidriver::TextOf;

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
        reportName = Finish(window, installer, InstallerWork());
        const auto status = [&] { return TextOf(window[ui::kIdStatusLabel1]); };
        uidriver::WaitOrFail(
            [&] {
                return status() == "Installation in progress." ||
                       status() == "Install may be complete.";
            },
            "the install program to start", uidriver::Timeout(120000));
        EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
        EXPECT_TRUE(IsTopmost(window.Main()));
        EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "Abort: No Report"));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnDone]));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnHelpToo]));
        EXPECT_FALSE(uidriver::IsShown(window[ui::kIdBtnFinish]));
        uidriver::WaitOrFail([&] { return status() == "Install may be complete."; },
                             "the install program to end");
        EXPECT_TRUE(HasText(window[ui::kIdStatusLabel2], ""));

        ReportAndClose(window, reportName);
    }
    ExpectNoWorkFile();
    ASSERT_TRUE(core::IsExistingFile(reportName));
    const Lines windowReport = ReportLines(reportName);
    ::DeleteFileA(reportName.c_str());
    EXPECT_TRUE(testsupport::SameLines(windowReport, TrackReport(GetParam().trackOption)));
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeWindowRun, ::testing::Values(Mode{1, "disk"}, Mode{0, "time"}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param.trackMode == 1 ? "DiskContents" : "FileTime";
                         });

// A description typed as keys arrive, beyond ASCII: the window's message
// loop and its controls hand it on whole, and the report carries it.
TEST_F(WindowRun, ADescriptionBeyondAsciiReachesTheReportAsTyped) {
    const std::string description = "Caf\xC3\xA9 \xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC";
    std::string reportName;
    {
        SentrixWindow window("", "", Choices());
        window.Next();
        uidriver::ReplaceText(window[ui::kIdEditInstallName], installer);
        uidriver::ReplaceText(window[ui::kIdEditCmdLine], InstallerWork());
        window.Next();
        uidriver::ReplaceText(window[ui::kIdEditDescript], "");
        uidriver::TypeThroughQueue(window[ui::kIdEditDescript], description);
        EXPECT_TRUE(HasText(window[ui::kIdEditDescript], description));
        window.Next();
        ASSERT_EQ(window.CurrentPage(), 8);
        reportName = TextOf(window[ui::kIdPanelReportName]);
        ::DeleteFileA(reportName.c_str());
        PressFinish(window);
        WaitForStatus(window, "Install may be complete.");
        ReportAndClose(window, reportName);
    }
    const Lines lines = ReportLines(reportName);
    ::DeleteFileA(reportName.c_str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Installation report: " + description);
}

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
    const std::string reportName = WalkToSummary(window, setup, InstallerWork());
    // The program goes away after the wizard accepted it: the start fails.
    ASSERT_TRUE(::DeleteFileA(setup.c_str()));
    PressFinish(window);
    WaitForStatus(window, "ERROR. ");
    const std::string reason = SystemText(ERROR_FILE_NOT_FOUND, setup);
    ASSERT_FALSE(reason.empty());
    EXPECT_TRUE(HasText(window[ui::kIdStatusLabel2],
                        setup + " cannot be started: " + reason + " (error 2)"));
    EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
    EXPECT_TRUE(IsTopmost(window.Main()));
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

TEST_F(WindowRun, AReportThatFailsAtTheEndIsWrittenToAnotherNameByInstallDoneAgain) {
    // The save dialog, used between the pictures, records its folder in the
    // user's common-dialog history: a change of Sentrix's own, left out here
    // so that the report can be held against track's.
    // The branch is there before the run, as on any machine where a file
    // dialog was ever used: in a fresh prefix the dialog would add the key
    // itself, and only what lies below an ignored branch is left out.
    tracking::Settings choices = Choices();
    choices.keysToIgnore.push_back(
        "HKEY_USERS\\S-1-5-21-0-0-0-1000\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\"
        "EXPLORER\\COMDLG32");
    core::RegKey history;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32",
                                0, nullptr, 0, KEY_READ, nullptr, history.Receive(), nullptr),
              ERROR_SUCCESS);
    SentrixWindow window("", "", choices);
    const std::string reportName = Finish(window, installer, InstallerWork());
    WaitForStatus(window, "Install may be complete.");
    uidriver::ClickToOpen(window[ui::kIdBtnDone]);
    // Every check passed; while the after-pictures are taken a folder comes
    // to stand where the report is to be written.
    WaitForStatus(window, "Recording Registry keys:");
    const FolderInTheWay folder(reportName);
    ASSERT_TRUE(folder.made) << reportName;
    const uidriver::ShownMessage box =
        uidriver::WaitForMessageBox(window.ProcessId(), uidriver::Timeout(120000));
    EXPECT_EQ(box.title, "Sentrix");
    EXPECT_EQ(box.text, reportName + ": File access denied");
    // In front of the topmost strip, which waits until the box is read.
    EXPECT_EQ(::GetWindow(box.box.hwnd, GW_OWNER), window.Main().hwnd);
    EXPECT_TRUE(IsTopmost(box.box));
    EXPECT_FALSE(uidriver::IsEnabled(window.Main()));
    uidriver::Dismiss(box);
    // The strip says so, and Install Done is the way on.
    EXPECT_TRUE(HasText(window[ui::kIdStatusLabel1], "The report was not written."));
    EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
    EXPECT_TRUE(HoldsFocus(window[ui::kIdBtnDone]));
    ExpectWorkFilesOfTheBeforePhase();

    // Install Done again: the name is refused, and the save dialog asks for another.
    uidriver::ClickToOpen(window[ui::kIdBtnDone]);
    const uidriver::ShownMessage refused = uidriver::WaitForMessageBox(window.ProcessId());
    EXPECT_EQ(refused.text, reportName + " is a folder.\n\nChoose another name for the report.");
    uidriver::Dismiss(refused);
    const std::string second = scratch / "second.rpt";
    ChooseFile(WaitForSaveDialog(window), second);
    ReportShownAndClose(window, second);
    const Lines report = ReportLines(second);
    std::string shown;
    for (const std::string& line : report) shown += line + "\n";
    EXPECT_TRUE(testsupport::SameLines(report, TrackReport())) << shown;
}

TEST_F(WindowRun, AReportNameHeldOpenByAnotherProgramIsRefusedBeforeTheInstall) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = WalkToSummary(window, installer, InstallerWork());
    // An editor holds the file, sharing nothing; it goes when the test ends.
    const core::FileHandle held(::CreateFileA(reportName.c_str(), GENERIC_WRITE | DELETE, 0,
                                              nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE,
                                              nullptr));
    ASSERT_TRUE(held.Valid());
    PressFinish(window);
    const uidriver::ShownMessage box = uidriver::WaitForMessageBox(window.ProcessId());
    EXPECT_EQ(box.text, "The report cannot be written to " + reportName +
                            ": another program holds it open.\n\nChoose another name for the "
                            "report.");
    uidriver::Dismiss(box);
    // The save dialog offers another name; cancelled, the wizard stays.
    const uidriver::Control dialog = WaitForSaveDialog(window);
    uidriver::Click(DialogButton(dialog, IDCANCEL, "Cancel"));
    uidriver::WaitUntilGone(dialog);
    EXPECT_EQ(window.CurrentPage(), 8);
    EXPECT_FALSE(IsTopmost(window.Main()));
    EXPECT_FALSE(core::IsExistingFile(watched + "\\new.txt")) << "the installer ran";
    ExpectNoWorkFile();
}

TEST_F(WindowRun, ASecondWindowAndATrackAreRefusedWhileARunWaitsAndTheRunStaysRight) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window, installer, InstallerWork());
    WaitForStatus(window, "Install may be complete.");

    EXPECT_EQ(RefusedStart(), "Another Sentrix run is using this folder (" +
                                  testsupport::BuiltProgram("") +
                                  "): its work files are in use. Finish or close that run "
                                  "first.");
    const std::string other = scratch / "other.rpt";
    testsupport::ProgramRun track = testsupport::RunProgram(
        Cli("track " + CliChoices() + " --report " + Quoted(other) + " -- " + Quoted(installer)));
    EXPECT_EQ(track.exitCode, 1u);
    EXPECT_NE(track.err.find("Another Sentrix run is using this folder"), std::string::npos)
        << track.err;
    EXPECT_FALSE(core::IsExistingFile(other));
    ExpectWorkFilesOfTheBeforePhase();

    ReportAndClose(window, reportName);
    EXPECT_TRUE(testsupport::SameLines(ReportLines(reportName), TrackReport()));
    ::DeleteFileA(reportName.c_str());
}

TEST_F(WindowRun, AbortNoInstallDuringTheBeforePhaseStartsNothing) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window, installer, InstallerWork());
    WaitForStatus(window, "Recording Registry keys:");
    EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "&Abort: No Install"));
    AbortAndWaitForTheEnd(window);
    EXPECT_FALSE(core::IsExistingFile(watched + "\\new.txt")) << "the installer ran";
    EXPECT_FALSE(core::IsExistingFile(reportName));
    ExpectNoWorkFile();
}

TEST_F(WindowRun, AbortNoReportDuringTheAfterPhaseWritesNoReport) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window, installer, InstallerWork());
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
