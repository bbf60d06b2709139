// A whole run through the real window over the sample installer, as a
// person makes it: Finish, the status strip, the installer's end,
// "Install Done: &Report", the ReportPage; the report checked against the
// file and against what `sentrix-cli track` writes for the same run.

#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/line_diff.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/wait.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "tracking/drive_rows.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>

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
    // (a DIR> row on its drive), the fixture's two INI files.
    tracking::Settings Choices() const {
        tracking::Settings choices = UsualChoices();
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

    // Walks the wizard with the sample installer and presses Finish; returns
    // the report's name (no file of that name left from before).
    std::string Finish(SentrixWindow& window) {
        window.Next();
        uidriver::ReplaceText(window[ui::kIdEditInstallName], installer);
        uidriver::ReplaceText(window[ui::kIdEditCmdLine], InstallerWork());
        window.Next();
        uidriver::ReplaceText(window[ui::kIdEditDescript], "Sample 1.0");
        window.Next();
        EXPECT_EQ(window.CurrentPage(), 8);
        std::string reportName = TextOf(window[ui::kIdPanelReportName]);
        EXPECT_FALSE(reportName.empty());
        ::DeleteFileA(reportName.c_str());
        // Finish runs the before-phase inside its handler: the click is posted.
        uidriver::ClickToOpen(window[ui::kIdBtnFinish]);
        return reportName;
    }
    static void WaitForStatus(const SentrixWindow& window, const std::string& caption) {
        uidriver::WaitOrFail([&] { return TextOf(window[ui::kIdStatusLabel1]) == caption; },
                             "the status line " + caption, uidriver::Timeout(120000));
    }
    static void ExpectNoWorkFile() {
        for (const char* name : {"Sentrx$$.$$1", "Sentrx$$.$$2", "REG$$$$$.$$1", "REG$$$$$.$$2",
                                 "APP.$$1", "APP.$$2", "SYSTEM.$$1", "DEV$$$$$.$$1"}) {
            EXPECT_FALSE(core::IsExistingFile(testsupport::BuiltProgram(name))) << name;
        }
    }

    testsupport::TempDir scratch;
    std::string watched = scratch / "watched";
    std::string appIni = scratch / "APP.INI";
    std::string systemIni = scratch / "SYSTEM.INI";
    std::string regPath = "SOFTWARE\\SentrixTest-window-run";
    std::string installer = testsupport::BuiltProgram("sample_installer.exe");
};

TEST_F(WindowRun, FinishToTheReportPageWritesTheReportTrackWrites) {
    std::string reportName;
    {
        SentrixWindow window("", "", Choices());
        reportName = Finish(window);
        const auto status = [&] { return TextOf(window[ui::kIdStatusLabel1]); };
        uidriver::WaitOrFail(
            [&] {
                return status() == "Installation in progress." ||
                       status() == "Install may be complete.";
            },
            "the install program to start", uidriver::Timeout(120000));
        EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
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

    // The same run by the console program.
    testsupport::RemoveTree(watched);
    ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str());
    Installer("--prepare " + InstallerWork());
    const std::string cliReport = scratch / "cli.rpt";
    testsupport::ProgramRun track = testsupport::RunProgram(
        Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " track --watch " + Quoted(watched) +
        " --ini " + Quoted(appIni) + " --ini " + Quoted(systemIni) +
        " --description \"Sample 1.0\" --report " + Quoted(cliReport) + " -- " + Quoted(installer) +
        " " + InstallerWork());
    ASSERT_EQ(track.exitCode, 0u) << track.err;
    Lines trackReport = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(cliReport));
    ASSERT_GT(windowReport.size(), 3u);
    ASSERT_GT(trackReport.size(), 3u);
    windowReport[2] = trackReport[2] = "(date)";
    EXPECT_TRUE(testsupport::SameLines(windowReport, trackReport));
}

TEST_F(WindowRun, AbortNoInstallDuringTheBeforePhaseStartsNothing) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window);
    WaitForStatus(window, "Recording Registry keys:");
    EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "&Abort: No Install"));
    uidriver::ClickToOpen(window[ui::kIdBtnAbort]);
    window.Process().WaitForExit();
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
    uidriver::ClickToOpen(window[ui::kIdBtnAbort]);
    window.Process().WaitForExit();
    EXPECT_TRUE(core::IsExistingFile(watched + "\\new.txt")) << "the installer did not run";
    EXPECT_FALSE(core::IsExistingFile(reportName));
    ExpectNoWorkFile();
}

}  // namespace
}  // namespace e2e
