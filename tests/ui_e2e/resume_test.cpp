// Runs carried across two starts of the program, as a person makes them: the
// two-phase pause in the window or with `sentrix-cli before`, the install
// program run by hand, and the report from the window or `sentrix-cli after`;
// and a run whose install program is still running when Windows shuts down,
// resumed by the one-time start at the next logon. Every report must equal
// the one `sentrix-cli track` writes for the same install.

#include "core/file_exists.h"
#include "core/handles.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/line_diff.h"
#include "tests/support/unix_link.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/message_box.h"
#include "tests/ui_driver/wait.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/window_run.h"
#include "tracking/platform/exe_type.h"
#include "tracking/settings/run_once.h"
#include "tracking/settings/settings.h"
#include "tracking/settings/stored_run.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <optional>

namespace e2e {
namespace {

using uidriver::TextOf;

tracking::StoredRun StoredRunNow() {
    tracking::SettingsKey key;
    return tracking::ReadStoredRun(key);
}

bool SurvivalSectionExists() {
    core::RegKey key;
    const std::string path = std::string(tracking::kSettingsKeyPath) + "\\Survival";
    return ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) ==
           ERROR_SUCCESS;
}

std::optional<std::string> RunOnceCommand() {
    char text[1024];
    DWORD size = sizeof text;
    if (::RegGetValueA(HKEY_CURRENT_USER, std::string(tracking::kRunOnceKeyPath).c_str(),
                       std::string(tracking::kRunOnceValueName).c_str(), RRF_RT_REG_SZ, nullptr,
                       text, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(text);
}

// Ends the Wine session as Windows ends it at a shutdown: every window gets
// the shutdown messages, and what is left of its program is ended.
void EndSession() {
    testsupport::ProgramRun shutdown = testsupport::RunProgram("wineboot.exe --end-session");
    EXPECT_EQ(shutdown.exitCode, 0u) << shutdown.err;
}

// The drive rows of the settings key, as many as a machine can have.
std::vector<std::pair<int32_t, std::string>> StoredDriveRows() {
    tracking::SettingsKey key;
    std::vector<std::pair<int32_t, std::string>> rows;
    for (const tracking::StoredDrive& drive : tracking::ReadSettings(key, 26).drives)
        rows.emplace_back(drive.state, drive.folder);
    return rows;
}

class TwoPhaseRun : public WindowRun {
protected:
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_CURRENT_USER,
                         (std::string(tracking::kSettingsKeyPath) + "\\Survival").c_str());
        ::RegDeleteKeyValueA(HKEY_CURRENT_USER, std::string(tracking::kRunOnceKeyPath).c_str(),
                             std::string(tracking::kRunOnceValueName).c_str());
        WindowRun::TearDown();
    }

    // Finish with a blank install program name: the TwoPhase page, then
    // Close (or the end of the session).
    std::string PauseInWindow(bool endSession = false) {
        SentrixWindow window("", "", Choices());
        const std::string reportName = Finish(window, "", "");
        uidriver::WaitOrFail([&] { return uidriver::HasFocus(window[ui::kIdBtnClose]); },
                             "the TwoPhase page with Close focused", uidriver::Timeout(120000));
        EXPECT_TRUE(HasText(window[ui::kIdTwoPhaseLabel1],
                            "Sentrix is running in \"two phase\" mode, because you left the "
                            "install program name blank in the first screen. This lets Sentrix "
                            "work even with incompatible install programs."));
        EXPECT_TRUE(HasText(window[ui::kIdTwoPhaseLabel2],
                            "Press Close to terminate Sentrix. Run your install program as usual. "
                            "When the installation is complete, run Sentrix again to get a report "
                            "on the installation."));
        EXPECT_TRUE(HasClientSize(window.Main(), 440, 294));
        EXPECT_FALSE(IsTopmost(window.Main()));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnClose]));
        EXPECT_TRUE(IsNotSeen(window[ui::kIdBtnCancel]));
        if (endSession)
            EndSession();
        else
            uidriver::Click(window[ui::kIdBtnClose]);
        window.Process().WaitForExit();
        ExpectWorkFilesOfTheBeforePhase();
        EXPECT_EQ(StoredRunNow().marker, "TwoPhase");
        return reportName;
    }

    std::string PauseInConsole() {
        const std::string reportName = scratch / "two-phase.rpt";
        // A window that finishes the run reads the mouse settings, which Wine
        // keeps for the session in a volatile key that the first read makes.
        // Read here, as on any desktop where the mouse was ever used, the key
        // is there before the first picture whichever case starts the session.
        ::GetDoubleClickTime();
        testsupport::ProgramRun before = testsupport::RunProgram(
            Cli("before " + CliChoices() + " --report " + Quoted(reportName)));
        EXPECT_EQ(before.exitCode, 0u) << before.err;
        ExpectWorkFilesOfTheBeforePhase();
        return reportName;
    }

    // A start that finds the stored run: the status strip ready for the
    // report, with the run's description, report name and install type.
    void FinishInWindow(const std::string& reportName, const std::string& detail,
                        tracking::ExeType exeType, const std::string& commandLine = "") {
        SentrixWindow window = SentrixWindow::OnStoredSettings(
            commandLine.empty() ? Quoted(SentrixWindow::ProgramPath()) : commandLine);
        EXPECT_TRUE(HasText(window[ui::kIdStatusLabel1], "Sentrix  restarted"));
        EXPECT_TRUE(HasText(window[ui::kIdStatusLabel2], detail));
        EXPECT_TRUE(HasText(window[ui::kIdEditDescript], "Sample 1.0"));
        EXPECT_TRUE(HasText(window[ui::kIdPanelReportName], reportName));
        EXPECT_TRUE(HasText(window[ui::kIdFpProgTypeLabel], tracking::ExeTypeName(exeType)));
        EXPECT_TRUE(HasClientSize(window.Main(), 326, 74));
        EXPECT_TRUE(IsTopmost(window.Main()));
        EXPECT_TRUE(HasText(window[ui::kIdBtnAbort], "Abort: No Report"));
        EXPECT_TRUE(HoldsFocus(window[ui::kIdBtnDone]));
        // Stored until its report is written; meanwhile no other start takes it.
        EXPECT_TRUE(SurvivalSectionExists());
        EXPECT_NE(RefusedStart().find("Another Sentrix run is using this folder"),
                  std::string::npos);
        ReportAndClose(window, reportName);
        EXPECT_FALSE(SurvivalSectionExists()) << "the run would resume twice";
    }

    void FinishInConsole(const std::string& reportName) {
        testsupport::ProgramRun after = testsupport::RunProgram(Cli("after"));
        EXPECT_EQ(after.exitCode, 0u) << after.err;
        EXPECT_EQ(after.out, reportName + "\r\n");
        EXPECT_FALSE(SurvivalSectionExists());
    }

    void ExpectTheReportOfTrack(const std::string& reportName) {
        ExpectNoWorkFile();
        ASSERT_TRUE(core::IsExistingFile(reportName));
        const Lines report = ReportLines(reportName);
        ::DeleteFileA(reportName.c_str());
        EXPECT_TRUE(testsupport::SameLines(report, TrackReport()));
    }
};

TEST_F(TwoPhaseRun, PausedInTheWindowAndFinishedInTheWindow) {
    const std::string reportName = PauseInWindow();
    Installer(InstallerWork());
    FinishInWindow(reportName, "in two-phase mode.", -1);
    ExpectTheReportOfTrack(reportName);
}

TEST_F(TwoPhaseRun, PausedInTheConsoleAndFinishedInTheWindow) {
    const std::string reportName = PauseInConsole();
    Installer(InstallerWork());
    FinishInWindow(reportName, "in two-phase mode.", -1);
    ExpectTheReportOfTrack(reportName);
}

TEST_F(TwoPhaseRun, PausedInTheWindowAndFinishedInTheConsole) {
    const std::string reportName = PauseInWindow();
    Installer(InstallerWork());
    FinishInConsole(reportName);
    ExpectTheReportOfTrack(reportName);
}

// The tracking-mode page's box on (with a short quiet look from the settings
// key): the pause stores the run's choice, and the report of the resumed run
// says what set background changes aside, sets them aside at its end, and
// keeps every change of the installer in its main blocks.
TEST_F(TwoPhaseRun, BackgroundChangesChosenInTheWindowAreKeptByTheResumedRun) {
    tracking::Settings choices = Choices();
    choices.backgroundChanges = true;
    choices.quietLookSeconds = 1;
    std::string reportName;
    {
        SentrixWindow window("", "", choices);
        reportName = Finish(window, "", "");
        uidriver::WaitOrFail([&] { return uidriver::HasFocus(window[ui::kIdBtnClose]); },
                             "the TwoPhase page with Close focused", uidriver::Timeout(120000));
        uidriver::Click(window[ui::kIdBtnClose]);
        window.Process().WaitForExit();
    }
    const std::string program = SentrixWindow::ProgramPath();
    const std::string list =
        program.substr(0, program.find_last_of('\\') + 1) + "background-list.txt";
    const tracking::StoredRun stored = StoredRunNow();
    EXPECT_EQ(stored.quietLookSeconds, 1u);
    EXPECT_EQ(stored.backgroundList, list);

    Installer(InstallerWork());
    {
        // Turned off meanwhile: the stored run keeps its own choice.
        tracking::SettingsKey key;
        tracking::WriteBackgroundChanges(key, tracking::Settings{});
    }
    ASSERT_EQ(StoredRunNow().quietLookSeconds, 1u);
    FinishInWindow(reportName, "in two-phase mode.", -1);
    ASSERT_TRUE(core::IsExistingFile(reportName));
    const Lines report = ReportLines(reportName);
    ::DeleteFileA(reportName.c_str());

    const std::string header =
        "Background changes set aside by a quiet look of 1 second, the list " + list;
    EXPECT_NE(std::find(report.begin(), report.end(), header), report.end());
    auto block = std::find_if(report.begin(), report.end(), [](const std::string& line) {
        return line.starts_with("BACKGROUND CHANGES SET ASIDE: (") ||
               line == "NO BACKGROUND CHANGES SET ASIDE";
    });
    ASSERT_NE(block, report.end());
    // The installer's own lines of the plain report, in the main blocks.
    const Lines main(report.begin(), block);
    size_t installerLines = 0;
    for (const std::string& line : TrackReport()) {
        if (line.find(watched) == std::string::npos && line.find(regPath) == std::string::npos)
            continue;
        ++installerLines;
        EXPECT_NE(std::find(main.begin(), main.end(), line), main.end()) << line;
    }
    EXPECT_GT(installerLines, 0u) << "the plain report shows none of the installer's work";
}

TEST_F(TwoPhaseRun, AShutdownDuringTheInstallIsResumedAtTheNextLogon) {
    // The first session end of a fresh Wine prefix makes keys of Wine's own:
    // one with nothing to store lets them be made before the run's pictures.
    EndSession();
    // Every Windows profile has the one-time start list; a fresh Wine prefix
    // has not, and the run would report it as made.
    core::RegKey runOnce;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, std::string(tracking::kRunOnceKeyPath).c_str(),
                                0, nullptr, 0, KEY_READ, nullptr, runOnce.Receive(), nullptr),
              ERROR_SUCCESS);
    const std::string release = scratch / "release";
    std::string reportName;
    {
        SentrixWindow window("", "", Choices());
        reportName =
            Finish(window, installer, InstallerWork() + " --wait-until " + Quoted(release));
        WaitForStatus(window, "Installation in progress.");
        // The installer has done its work and waits for the restart.
        const std::string installed = regPath + "\\Installed";
        uidriver::WaitOrFail(
            [&] {
                return ::RegGetValueA(HKEY_LOCAL_MACHINE, installed.c_str(), "Blob", RRF_RT_ANY,
                                      nullptr, nullptr, nullptr) == ERROR_SUCCESS;
            },
            "the install program's work", uidriver::Timeout(60000));

        EndSession();
        window.Process().WaitForExit();
    }
    std::ofstream(release).put('\n');

    // What the shutdown stored: the run, and a start at the next logon that
    // names this very program even when its path has blanks.
    const tracking::StoredRun stored = StoredRunNow();
    EXPECT_EQ(stored.marker, "YES");
    EXPECT_EQ(stored.description, "Sample 1.0");
    EXPECT_EQ(stored.reportName, reportName);
    const tracking::ExeType exeType = tracking::GetExeType(installer, tracking::PlatformId());
    EXPECT_EQ(stored.exeType, exeType);
    EXPECT_NE(stored.startTime.dwHighDateTime, 0u);
    ExpectWorkFilesOfTheBeforePhase();
    const std::optional<std::string> command = RunOnceCommand();
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, Quoted(SentrixWindow::ProgramPath()));

    // The logon, as Windows plays it: the entry is taken out, then started.
    ASSERT_EQ(
        ::RegDeleteKeyValueA(HKEY_CURRENT_USER, std::string(tracking::kRunOnceKeyPath).c_str(),
                             std::string(tracking::kRunOnceValueName).c_str()),
        ERROR_SUCCESS);
    FinishInWindow(reportName, "because Windows restarted.", exeType, *command);
    ExpectTheReportOfTrack(reportName);
}

TEST_F(TwoPhaseRun, AShutdownDuringTheBeforePhaseStoresNothingAndLeavesNoWorkFile) {
    {
        SentrixWindow window("", "", Choices());
        Finish(window, installer, InstallerWork());
        WaitForStatus(window, "Recording Registry keys:");
        EndSession();
        window.Process().WaitForExit();
    }
    EXPECT_FALSE(core::IsExistingFile(watched + "\\new.txt")) << "the installer ran";
    EXPECT_FALSE(SurvivalSectionExists());
    EXPECT_FALSE(RunOnceCommand());
    ExpectNoWorkFile();
}

TEST_F(TwoPhaseRun, AStoredRunClosedAtTheStripIsStillFinishedByTheConsole) {
    const std::string reportName = PauseInConsole();
    Installer(InstallerWork());
    {
        SentrixWindow window =
            SentrixWindow::OnStoredSettings(Quoted(SentrixWindow::ProgramPath()));
        EXPECT_TRUE(HoldsFocus(window[ui::kIdBtnDone]));
        // The caption's close button: the run stays for later, with no question.
        uidriver::CloseWindow(window.Main());
        EXPECT_EQ(window.Process().WaitForExit(), 0u);
    }
    EXPECT_EQ(StoredRunNow().marker, "TwoPhase");
    ExpectWorkFilesOfTheBeforePhase();
    FinishInConsole(reportName);
    ExpectTheReportOfTrack(reportName);
}

// A run whose watched folder was deleted after the pause can never be
// finished: the start asks, and Yes discards it, work files and all, and
// opens the wizard at its first page.
TEST_F(TwoPhaseRun, AStoredRunWhoseFolderIsGoneIsDiscardedAtTheStartsQuestion) {
    PauseInConsole();
    testsupport::RemoveTree(watched);
    uidriver::Program program = uidriver::Program::Start(Quoted(SentrixWindow::ProgramPath()));
    const uidriver::ShownMessage question =
        uidriver::WaitForMessageBox(program.Id(), uidriver::Timeout(60000));
    EXPECT_TRUE(question.text.starts_with("The stored run cannot be finished: its watched folder " +
                                          watched + " is missing."))
        << question.text;
    EXPECT_NE(question.text.find("its before-pictures are lost, and the installation it watched "
                                 "can no longer be reported"),
              std::string::npos)
        << question.text;
    EXPECT_TRUE(question.text.ends_with("Discard the stored run?")) << question.text;
    EXPECT_EQ(uidriver::FindTopWindow(program.Id(), ui::kMainWindowClass, ""), nullptr);
    uidriver::Answer(question, IDYES);

    SentrixWindow window = SentrixWindow::Adopt(std::move(program));
    EXPECT_EQ(window.CurrentPage(), 0);
    EXPECT_FALSE(SurvivalSectionExists());
    ExpectNoWorkFile();
    uidriver::CloseWindow(window.Main());
    EXPECT_EQ(window.Process().WaitForExit(), 0u);
    EXPECT_FALSE(SurvivalSectionExists());
}

TEST_F(TwoPhaseRun, AResumedRunWatchesItsOwnRootsAfterADriveLetterWasAdded) {
    const std::string reportName = PauseInWindow();
    Installer(InstallerWork());
    // A USB stick arrives: a drive letter the stored drive rows do not know.
    const std::string stick = scratch / "stick";
    ASSERT_TRUE(::CreateDirectoryA(stick.c_str(), nullptr));
    const std::string letter = "\"$WINEPREFIX/dosdevices/q:\"";
    testsupport::RunUnixShell("ln -s '" + testsupport::UnixPath(stick) + "' " + letter);
    // Wine reads its drive letters when a process starts: a new one sees q:.
    const testsupport::ProgramRun seen =
        testsupport::RunProgram("cmd.exe /c \"if exist q:\\nul (exit 0) else (exit 1)\"");
    ASSERT_EQ(seen.exitCode, 0u) << "no drive q: under Wine: " << seen.err;
    FinishInWindow(reportName, "in two-phase mode.", -1);
    testsupport::RunUnixShell("rm -f " + letter);
    ExpectTheReportOfTrack(reportName);
}

// The files `before` was given are the run's: finished in the window, it
// writes them, its strip names them first, and the undo file gives back the
// whole of a long value from the full data the before-pictures kept. The
// stored drive rows name a drive the machine no longer has: the window shows
// its defaults, and its close after the report leaves the stored rows as
// they were.
TEST_F(TwoPhaseRun, OutputsGivenToBeforeAreWrittenWhenTheWindowFinishes) {
    Installer("--prepare " + InstallerWork() + " --long-value");
    const std::string reportName = scratch / "two-phase.rpt";
    const std::string redo = scratch / "redo.reg";
    const std::string undo = scratch / "undo.reg";
    const std::string capture = scratch / "capture";
    testsupport::ProgramRun before = testsupport::RunProgram(
        Cli("before " + CliChoices() + " --report " + Quoted(reportName) + " --redo-reg " +
            Quoted(redo) + " --undo-reg " + Quoted(undo) + " --capture " + Quoted(capture)));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    EXPECT_TRUE(core::IsExistingFile(testsupport::BuiltProgram("REGDAT$$.$$1")));
    {
        const DWORD drives = ::GetLogicalDrives();
        char letter = 'd';
        while (drives & (1u << (letter - 'a'))) ++letter;
        tracking::SettingsKey key;
        key.WriteString(tracking::kWatchDirSection, "d0", std::string(1, letter) + ":\\");
    }
    const auto rows = StoredDriveRows();
    Installer(InstallerWork() + " --long-value");
    {
        SentrixWindow window =
            SentrixWindow::OnStoredSettings(Quoted(SentrixWindow::ProgramPath()));
        EXPECT_TRUE(HasText(window[ui::kIdStatusLabel2],
                            "in two-phase mode.\nAlso written: redo.reg, undo.reg, folder capture"));
        ReportAndClose(window, reportName);
    }
    EXPECT_FALSE(SurvivalSectionExists());
    EXPECT_EQ(StoredDriveRows(), rows);
    ExpectNoWorkFile();
    EXPECT_FALSE(core::IsExistingFile(testsupport::BuiltProgram("REGDAT$$.$$1")));

    // The .reg files are UTF-16; all their characters here are ASCII.
    auto text = [](const std::string& file) {
        const std::string wide = testsupport::ReadFileBytes(file);
        std::string narrow;
        for (size_t i = 2; i < wide.size(); i += 2) narrow += wide[i];
        return narrow;
    };
    const std::string undoText = text(undo);
    const std::string redoText = text(redo);
    EXPECT_NE(undoText.find("\"Change\"=\"old\"\r\n"), std::string::npos);
    EXPECT_NE(redoText.find("\"Change\"=\"new\"\r\n"), std::string::npos);
    std::string whole = "\"Long\"=hex:11";
    for (int i = 1; i < 40000; ++i) whole += ",11";
    EXPECT_NE(undoText.find(whole + "\r\n"), std::string::npos);
    for (const char* name : {"manifest.json", "undo.cmd"})
        EXPECT_TRUE(core::IsExistingFile(capture + "\\" + name)) << name;
}

TEST_F(TwoPhaseRun, AShutdownWithNothingToResumeStoresNoRestart) {
    EndSession();  // the fresh prefix's own first session end, as above
    {
        // On the ReportPage: the report is written, nothing is left to resume.
        SentrixWindow window("", "", Choices());
        const std::string reportName = Finish(window, installer, InstallerWork());
        WaitForStatus(window, "Install may be complete.");
        uidriver::ClickToOpen(window[ui::kIdBtnDone]);
        uidriver::WaitOrFail([&] { return uidriver::HasFocus(window[ui::kIdRichEdit1]); },
                             "the ReportPage", uidriver::Timeout(120000));
        EndSession();
        window.Process().WaitForExit();
        EXPECT_TRUE(core::IsExistingFile(reportName));
        ::DeleteFileA(reportName.c_str());
    }
    EXPECT_FALSE(SurvivalSectionExists());
    EXPECT_FALSE(RunOnceCommand());
    ExpectNoWorkFile();
    {
        // After a failed launch: no installer ever ran.
        const std::string setup = scratch / "setup.exe";
        ASSERT_TRUE(::CopyFileA(installer.c_str(), setup.c_str(), FALSE));
        SentrixWindow window("", "", Choices());
        WalkToSummary(window, setup, "");
        ASSERT_TRUE(::DeleteFileA(setup.c_str()));
        PressFinish(window);
        WaitForStatus(window, "ERROR. ");
        EndSession();
        window.Process().WaitForExit();
    }
    EXPECT_FALSE(SurvivalSectionExists());
    EXPECT_FALSE(RunOnceCommand());
    ExpectNoWorkFile();
    // On the TwoPhase page: the pause stays the pause it was.
    PauseInWindow(/*endSession=*/true);
    EXPECT_EQ(StoredRunNow().marker, "TwoPhase");
    EXPECT_FALSE(RunOnceCommand());
    ExpectWorkFilesOfTheBeforePhase();
}

}  // namespace
}  // namespace e2e
