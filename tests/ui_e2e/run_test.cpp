// A whole run through the real window over the sample installer, as a
// person makes it: Finish, the status strip, the installer's end,
// "Install Done: &Report", the ReportPage; the report checked against the
// file and against what `sentrix-cli track` writes for the same run.

#include "core/file_exists.h"
#include "tests/support/line_diff.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/wait.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/window_run.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace e2e {
namespace {

using uidriver::TextOf;

TEST_F(WindowRun, FinishToTheReportPageWritesTheReportTrackWrites) {
    std::string reportName;
    {
        SentrixWindow window("", "", Choices());
        reportName = Finish(window, installer, InstallerWork());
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

        ReportAndClose(window, reportName);
    }
    ExpectNoWorkFile();
    ASSERT_TRUE(core::IsExistingFile(reportName));
    const Lines windowReport = ReportLines(reportName);
    ::DeleteFileA(reportName.c_str());
    EXPECT_TRUE(testsupport::SameLines(windowReport, TrackReport()));
}

TEST_F(WindowRun, AbortNoInstallDuringTheBeforePhaseStartsNothing) {
    SentrixWindow window("", "", Choices());
    const std::string reportName = Finish(window, installer, InstallerWork());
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
    const std::string reportName = Finish(window, installer, InstallerWork());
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
