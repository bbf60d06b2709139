// The run in the window, in-process: Finish, the status strip, the
// completion notice, "Install Done: &Report" and the ReportPage, the failure
// paths, the help of the status strip by state, and the close's order.

#include "core/abort.h"
#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/line_diff.h"
#include "tests/support/message_capture.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/form_fixture.h"
#include "tracking/background/background_choice.h"
#include "ui/toolkit/application.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using namespace ui;
using testsupport::MessageCapture;
using testsupport::SettingsFixture;
using uitest::FormFixture;
using uitest::FormSetup;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

bool IsTopmost(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

SIZE ClientSize(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    // A client rectangle starts at 0,0, so its right and bottom are the size.
    return {r.right, r.bottom};
}

// A window started in a folder of its own (its work files and report land
// there) that watches only `watched` and no INI file.
class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag outlives a window, so an abort in an earlier test would still count here.
        core::ResetAbortFlagForTesting();
        ASSERT_TRUE(CreateDirectoryA(watched.c_str(), nullptr));
        SetUpWindow();
    }
    // A window started afresh that watches only `watched` and no INI file.
    void SetUpWindow() {
        // The old window must be gone before the next is made. Assigning directly would build the
        // new fixture first and then destroy the old one, whose destructor would clear the help
        // hooks the new one had just set.
        f.reset();
        f = std::make_unique<FormFixture>(
            FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
        TForm1& w = f->form();
        // The default drive table holds c alone, so narrowing the first drive to one folder
        // narrows the whole file watch. This keeps the pictures small and keeps changes elsewhere
        // on the disk out of the report.
        w.SetDriveState(0, kDriveDir);
        w.SetDriveDir(0, watched);
        w.SetListItems(kIdLbIniFiles, {});
    }
    void TearDown() override {
        f.reset();
        // Done after the window is gone. The result is not looked at, since tests that never start
        // the sample installer leave no such key.
        RegDeleteTreeA(HKEY_CURRENT_USER, kInstallerKey);
    }

    TForm1& w() { return f->form(); }
    std::string Report() { return w().Text(kIdPanelReportName); }
    // Pumps until `condition` holds; false after about 60 seconds.
    bool PumpUntil(const std::function<bool()>& condition) {
        // 6000 rounds of 10 ms make the 60 seconds. Messages are handled in each round because the
        // end of the install reaches the window as one; the last call to the condition counts a
        // change made in the final round.
        for (int i = 0; i < 6000 && !condition(); ++i) {
            toolkit::App().ProcessMessages();
            Sleep(10);
        }
        return condition();
    }
    void UseSampleInstaller() {
        w().SetText(kIdEditInstallName, testsupport::BuiltProgram("sample_installer.exe"));
        // The installer works on the watched folder and on the key that TearDown deletes. The
        // folder is quoted so that a blank in the temporary path does not split it into two
        // parameters.
        w().SetText(kIdEditCmdLine, "--dir " + Quoted(watched) + " --reg HKCU\\" + kInstallerKey);
    }
    bool AnyWorkFileLeft() {
        // Six fixed names are looked for. Copies of INI files, such as APP.$$1, and the quiet
        // look's own file are not among them, so a test that cares about those has to check them
        // itself.
        for (const char* name : {"Sentrx$$.$$1", "Sentrx$$.$$2", "REG$$$$$.$$1", "REG$$$$$.$$2",
                                 "REGDAT$$.$$1", "REGDAT$$.$$2"})
            if (core::IsExistingFile(program / name)) return true;
        return false;
    }

    static constexpr const char* kInstallerKey = "Software\\SentrixTest-window-run";
    SettingsFixture settings;
    testsupport::TempDir program;
    // Built from program, so it must be declared after it. The window comes last of all and is
    // therefore destroyed first, while its folder and settings key still exist.
    std::string watched = program / "watched";
    std::unique_ptr<FormFixture> f;
};

TEST_F(WindowRun, AWholeRunEndsInTheReportPageShowingTheReportFile) {
    UseSampleInstaller();
    w().SetText(kIdEditDescript, "Sample 1.0");
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    // The click is sent, not posted, so by now Finish has taken the before-pictures and launched
    // the installer. The end of the installer cannot have been seen yet: it needs messages to be
    // pumped.
    ASSERT_EQ(w().RunState, tracking::RunState::InstallStarted)
        << w().Text(kIdStatusLabel1) << " " << w().Text(kIdStatusLabel2);
    // The status strip.
    EXPECT_EQ(w().NotebookMain().ActivePage(), kInstalling);
    SIZE strip = ClientSize(w().Handle());
    EXPECT_EQ(strip.cx, 326);
    EXPECT_EQ(strip.cy, 74);
    EXPECT_TRUE(IsTopmost(w().Handle()));
    EXPECT_EQ(w().Text(kIdBtnAbort), "Abort: No Report");
    // The caption and the topic change together: 67 goes with an install that was started, 66 with
    // one that never ran.
    EXPECT_EQ(w().Get(kIdBtnAbort).helpContext, 67);
    EXPECT_TRUE(w().Enabled(kIdBtnDone) && w().Visible(kIdBtnDone));
    EXPECT_FALSE(w().Enabled(kIdBtnPrev) || w().Enabled(kIdBtnNext) || w().Enabled(kIdBtnFinish));
    // The registry's before-picture has to stay on disk from here on, as the comparison at Install
    // Done reads it.
    EXPECT_TRUE(core::IsExistingFile(program / "REG$$$$$.$$1"));

    // The installer ends: the notice reaches the window's thread.
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    EXPECT_EQ(w().Text(kIdStatusLabel1), "Install may be complete.");
    EXPECT_EQ(w().Text(kIdStatusLabel2), "");
    EXPECT_TRUE(w().Enabled(kIdBtnDone));

    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown);
    EXPECT_EQ(w().NotebookMain().ActivePage(), kGetInfo);
    EXPECT_EQ(f->Page(), kReportPage);
    SIZE page = ClientSize(w().Handle());
    // The strip of 326 by 74 has grown back to the size of a wizard page and no longer stays above
    // other windows.
    EXPECT_EQ(page.cx, 440);
    EXPECT_EQ(page.cy, 294);
    EXPECT_FALSE(IsTopmost(w().Handle()));
    const std::string report = testsupport::ReadFileBytes(Report());
    EXPECT_TRUE(report.starts_with("Installation report: Sample 1.0\r\n"));
    EXPECT_NE(report.find("FILES AND DIRECTORIES ADDED: "), std::string::npos);
    // The control's text goes through WithCrLf first, so that a difference in line ends alone does
    // not count as a difference in content.
    EXPECT_EQ(testsupport::WithCrLf(w().Text(kIdRichEdit1)), report);
    EXPECT_EQ(GetFocus(), w().Item(kIdRichEdit1));
    EXPECT_TRUE(w().Visible(kIdBtnClose));
    EXPECT_FALSE(w().Visible(kIdBtnCancel));
    // DM_GETDEFID returns the button's id in the low word and a marker in the high word, hence
    // LOWORD.
    EXPECT_EQ(LOWORD(SendMessageA(w().Handle(), DM_GETDEFID, 0, 0)), kIdBtnClose);
    EXPECT_FALSE(w().Enabled(kIdBtnPrev) || w().Enabled(kIdBtnNext) || w().Enabled(kIdBtnFinish));

    // Closing: the work files go, the report stays.
    const std::string reportName = Report();
    w().Close();
    f->Pump();
    EXPECT_FALSE(AnyWorkFileLeft());
    EXPECT_TRUE(core::IsExistingFile(reportName));
}

// A report beyond the 32,767 characters a rich edit takes at first: the
// preview's limit is raised before it loads, so it shows the whole report.
// The description beyond ASCII reaches the report as typed.
TEST_F(WindowRun, ALongReportIsShownWholeInThePreview) {
    // The escapes spell UTF-8 with characters of two and three bytes, so a conversion to a
    // single-byte code page anywhere between the edit and the report would show.
    const std::string description = "Caf\xC3\xA9 \xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC";
    UseSampleInstaller();
    w().SetText(kIdEditDescript, description);
    EXPECT_EQ(w().Text(kIdEditDescript), description);
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    // Made after the installer ended but before Install Done. The after-picture is not taken until
    // that click, so these files count as added by the run.
    ASSERT_TRUE(CreateDirectoryA((watched + "\\many").c_str(), nullptr));
    // The names have 23 to 26 characters, about 37,900 in all, which is past the first limit of
    // 32,767 even without the rest of each line.
    for (int i = 0; i < 1500; ++i)
        testsupport::WriteFileBytes(
            watched + "\\many\\added-file-number-" + std::to_string(i) + ".txt", "");
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown);
    const std::string report = testsupport::ReadFileBytes(Report());
    EXPECT_TRUE(report.starts_with("Installation report: " + description + "\r\n"));
    // Guards the test itself: with a short report the comparison below would pass without the
    // limit having been raised.
    ASSERT_GT(report.size(), 60000u);
    const LRESULT limit = SendMessageA(w().Item(kIdRichEdit1), EM_GETLIMITTEXT, 0, 0);
    EXPECT_GE(limit, static_cast<LRESULT>(report.size()));
    EXPECT_EQ(testsupport::WithCrLf(w().Text(kIdRichEdit1)), report);
    w().Close();
    f->Pump();
}

TEST_F(WindowRun, AFailedLaunchShowsTheSystemsTextAndLeavesOnlyAbortAndHelp) {
    w().SetText(kIdEditInstallName, program / "missing.exe");
    // The name is refused on its page; Finish is pressed as if it had not been.
    w().BtnFinishClick();
    // No install ran, so there is nothing to report on: Install Done is disabled and Abort is the
    // way out.
    EXPECT_EQ(w().RunState, tracking::RunState::LaunchFailed);
    EXPECT_EQ(w().Text(kIdStatusLabel1), "ERROR. ");
    EXPECT_TRUE(
        w().Text(kIdStatusLabel2).starts_with((program / "missing.exe") + " cannot be started: "))
        << w().Text(kIdStatusLabel2);
    EXPECT_FALSE(w().Enabled(kIdBtnDone));
    EXPECT_EQ(w().Text(kIdBtnAbort), "&Abort: No Install");
    EXPECT_EQ(w().Get(kIdBtnAbort).helpContext, 66);
    f->Click(kIdBtnHelpToo);
    // Topic 18 is the one the table of run states gives for state 3.
    EXPECT_EQ(f->help.back(), (uitest::HelpCall{toolkit::kHelpCommandContext, 18}));
    f->Click(kIdBtnAbort);
    f->Pump();
    EXPECT_EQ(core::AbortFlag(), -1);
    // The form object outlives its window, so its handle can still be asked for; IsWindow tells
    // that the window behind it is gone.
    EXPECT_FALSE(IsWindow(w().Handle()));
    EXPECT_FALSE(AnyWorkFileLeft());
    // Tests outside this fixture do not reset the flag, so the abort has to be cleared here.
    core::ResetAbortFlagForTesting();
}

TEST_F(WindowRun, AReportThatFailsAtTheEndIsWrittenToAnotherNameByInstallDoneAgain) {
    UseSampleInstaller();
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_EQ(w().RunState, tracking::RunState::InstallStarted);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    // The name goes bad after every check was passed (its folder went away).
    const std::string failing = program / "no such folder\\0000.RPT";
    // Written straight into the panel, which goes around the check made on leaving the report page
    // and leaves the failure to the moment of writing.
    w().SetText(kIdPanelReportName, failing);
    MessageCapture boxes;
    f->Click(kIdBtnDone);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, failing + ": Invalid filename");
    // The strip says what happened; the run waits for another try.
    EXPECT_EQ(w().RunState, tracking::RunState::InstallEnded);
    EXPECT_EQ(w().Text(kIdStatusLabel1), "The report was not written.");
    EXPECT_EQ(w().NotebookMain().ActivePage(), kInstalling);
    EXPECT_TRUE(w().Enabled(kIdBtnDone));
    EXPECT_EQ(GetFocus(), w().Item(kIdBtnDone));
    EXPECT_FALSE(core::IsExistingFile(failing));
    // The before-picture must outlive the failed try, because the next click on Install Done
    // compares against it again.
    EXPECT_TRUE(core::IsExistingFile(program / "REG$$$$$.$$1"));

    const std::string second = program / "second.rpt";
    w().SetText(kIdPanelReportName, second);
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown) << w().Text(kIdStatusLabel1);
    EXPECT_TRUE(testsupport::ReadFileBytes(second).starts_with("Installation report: "));
    // The page shows the name that was written in the end, not the one chosen at Finish.
    EXPECT_EQ(w().Text(kIdReportNameLabel), second);
    // Finished: the work files go at once, not only at close.
    EXPECT_FALSE(AnyWorkFileLeft());
}

// Another output than the report fails at the end, after the JSON report
// would be in place: nothing stays in place, the report of an earlier run
// stays as it was, the box is named, and Install Done with another name
// finishes the run.
TEST_F(WindowRun, AnUndoFileThatFailsAtTheEndLeavesEveryFileAsItWas) {
    UseSampleInstaller();
    w().SetChecked(kIdCbJsonReport, true);
    w().SetChecked(kIdCbUndoReg, true);
    f->WalkTo(kFinalPage);
    const std::string report = Report();
    // Stands for the result of an earlier run. A run that fails must not have replaced it, which
    // is checked by its content below.
    testsupport::WriteFileBytes(report, "an earlier report");
    MessageCapture boxes;  // Finish asks nothing for a name seen on the summary
    f->Click(kIdBtnFinish);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    // After every check, a folder comes to stand where the undo file is to go.
    const std::string base = report.substr(0, report.size() - 4);  // less ".RPT"
    // A file cannot take the place of a folder, so the undo output fails although its name was
    // free when Finish checked it.
    ASSERT_TRUE(::CreateDirectoryA((base + ".undo.reg").c_str(), nullptr));
    f->Click(kIdBtnDone);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, base + ".undo.reg: File access denied");
    EXPECT_EQ(w().RunState, tracking::RunState::InstallEnded);
    EXPECT_EQ(w().Text(kIdStatusLabel1), "The report was not written.");
    EXPECT_EQ(w().Text(kIdStatusLabel2),
              "Install Done: choose another name; the undo file is named after it.");
    EXPECT_EQ(testsupport::ReadFileBytes(report), "an earlier report");
    // Neither the finished JSON report nor the .new and .part names used on the way may be left
    // behind. One of them staying would mean that the failure was only partly undone.
    for (const char* left : {".json", ".RPT.new", ".json.new", ".json.part", ".undo.reg.new"})
        EXPECT_FALSE(testsupport::FileExists(base + left)) << left;

    const std::string second = program / "second.rpt";
    w().SetText(kIdPanelReportName, second);
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown) << w().Text(kIdStatusLabel1);
    // The other outputs follow the new name: second.rpt gives second.json and second.undo.reg.
    EXPECT_TRUE(testsupport::ReadFileBytes(program / "second.json").starts_with("{"));
    EXPECT_TRUE(testsupport::FileExists(program / "second.undo.reg"));
    // Still the old text: the second try wrote under its own name and did not touch the first one.
    EXPECT_EQ(testsupport::ReadFileBytes(report), "an earlier report");
    EXPECT_FALSE(AnyWorkFileLeft());
}

TEST_F(WindowRun, TheJsonAndHtmlBoxesWriteBothBesideTheReportAndAreStored) {
    UseSampleInstaller();
    w().SetChecked(kIdCbJsonReport, true);
    w().SetChecked(kIdCbHtmlReport, true);
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown) << w().Text(kIdStatusLabel1);
    const std::string report = Report();
    const std::string base = report.substr(0, report.size() - 4);  // less ".RPT"
    EXPECT_TRUE(testsupport::ReadFileBytes(base + ".json").starts_with("{"));
    EXPECT_NE(testsupport::ReadFileBytes(base + ".html").find("<html"), std::string::npos);
    w().Close();
    f->Pump();
    // Read after the close, since that is when the window saves its settings.
    EXPECT_EQ(settings.Text("Settings", "JsonReport"), "1");
    EXPECT_EQ(settings.Text("Settings", "HtmlReport"), "1");

    // The next start has them on; turned off, they leave no value behind.
    FormFixture next(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    EXPECT_TRUE(next.form().Checked(kIdCbJsonReport));
    EXPECT_TRUE(next.form().Checked(kIdCbHtmlReport));
    // Turned off, a box removes its value instead of storing "0", so the settings key looks as if
    // the box had never been used.
    next.form().SetChecked(kIdCbJsonReport, false);
    next.form().SetChecked(kIdCbHtmlReport, false);
    next.form().Close();
    next.Pump();
    EXPECT_FALSE(settings.Text("Settings", "JsonReport").has_value());
    EXPECT_FALSE(settings.Text("Settings", "HtmlReport").has_value());
}

// The JSON and HTML headers name the install program with its parameters
// and its exit code; a run stored at a shutdown after the install ended and
// resumed at the next start still names the program, but its exit code is
// no longer known.
TEST_F(WindowRun, TheReportsNameTheInstallProgramAndItsExitCodeUnknownAfterARestart) {
    // The same run twice, first straight through and then with a shutdown between the end of the
    // install and its report. Both passes share the settings key and the program folder, so the
    // first has to leave no stored run behind.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        UseSampleInstaller();
        // The state the install changes, so that it does its work and ends with its code.
        testsupport::RunSampleInstaller("--prepare " + w().Text(kIdEditCmdLine));
        // Added after the preparing call, which therefore runs without it. The code is 3 and not
        // 0, so that a report with a mere default would fail.
        w().SetText(kIdEditCmdLine, w().Text(kIdEditCmdLine) + " --exit-code 3");
        const std::string installer = w().Text(kIdEditInstallName);
        // The program and its parameters are joined by one blank; the stored run and the JSON
        // header must both hold this same line.
        const std::string line = installer + " " + w().Text(kIdEditCmdLine);
        w().SetChecked(kIdCbJsonReport, true);
        w().SetChecked(kIdCbHtmlReport, true);
        f->WalkTo(kFinalPage);
        f->Click(kIdBtnFinish);
        ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }))
            << w().Text(kIdStatusLabel1);
        if (restart) {
            // TRUE tells the window that the session is really ending. It stores the run and then
            // ends the program, which the fixture turns into a count instead of an exit.
            SendMessageA(w().Handle(), WM_ENDSESSION, TRUE, 0);
            ASSERT_EQ(f->programEnds, 1);
            EXPECT_EQ(settings.Text("Survival", "InstallProgram"), line);
            // The next start, once this one is gone.
            f.reset();
            f = std::make_unique<FormFixture>(
                FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
            // The new window finds the stored run at its start and goes straight to the resumed
            // state, past the wizard.
            ASSERT_EQ(w().RunState, tracking::RunState::Resumed) << w().Text(kIdStatusLabel1);
        }
        // From here both passes are alike: Install Done is clicked in the state InstallEnded or
        // Resumed and must lead to the same report page.
        f->Click(kIdBtnDone);
        ASSERT_EQ(w().RunState, tracking::RunState::ReportShown)
            << w().Text(kIdStatusLabel1) << " " << w().Text(kIdStatusLabel2);
        const std::string base = Report().substr(0, Report().size() - 4);  // less ".RPT"
        const nlohmann::json header =
            nlohmann::json::parse(testsupport::ReadFileBytes(base + ".json"))["header"];
        EXPECT_EQ(header["installProgram"], line);
        const std::string html = testsupport::ReadFileBytes(base + ".html");
        // The search ends at the first quote of the folder, which the HTML report writes as &quot;
        // so that it cannot be taken for markup.
        EXPECT_NE(html.find("<dt>Install program</dt><dd>" + installer + " --dir &quot;"),
                  std::string::npos);
        if (restart) {
            // Null, not 0, since 0 would claim that the install succeeded. The HTML report leaves
            // the row out altogether.
            EXPECT_TRUE(header["installExitCode"].is_null()) << header.dump();
            EXPECT_EQ(html.find("<dt>Exit code</dt>"), std::string::npos);
        } else {
            EXPECT_EQ(header["installExitCode"], 3) << header.dump();
            EXPECT_NE(html.find("<dt>Exit code</dt><dd>3</dd>"), std::string::npos);
        }
        // Once the report is written the stored run is used up; left in place, it would be resumed
        // again at the next start.
        EXPECT_FALSE(settings.SectionExists("Survival"));
        // The next run starts in a fresh window, as the fixture gives it.
        w().Close();
        f->Pump();
        // Starts the second pass from the wizard, with the watched folder set again.
        SetUpWindow();
    }
}

TEST_F(WindowRun, TheBackgroundBoxIsOffAtFirstAndStoresItsValuesOnlyWhileOn) {
    const std::vector<std::string> names = {"BackgroundChanges", "QuietLookSeconds",
                                            "BackgroundList"};
    // Gives the stored names in the order of the list above, so an empty result means that none of
    // the three values exists.
    auto storedNames = [&] {
        std::vector<std::string> present;
        for (const std::string& name : names)
            if (settings.Text("Settings", name)) present.push_back(name);
        return present;
    };
    const FormSetup setup{.programPath = program / "sentrix.exe", .settings = &settings};
    EXPECT_FALSE(w().Checked(kIdCbBackgroundChanges));
    w().Close();
    f->Pump();
    // Shows that the close did save settings. Without this, the missing values below could simply
    // mean that nothing was saved at all.
    ASSERT_TRUE(settings.Text("Settings", "First Time").has_value());
    EXPECT_EQ(storedNames(), std::vector<std::string>{}) << "a window that never had it on";

    {
        // The braces end each window before the next start and before the values are read.
        FormFixture on(setup);
        EXPECT_FALSE(on.form().Checked(kIdCbBackgroundChanges));
        on.form().SetChecked(kIdCbBackgroundChanges, true);
        on.form().Close();
        on.Pump();
    }
    EXPECT_EQ(settings.Text("Settings", "BackgroundChanges"), "1");
    // The first time the box is on, the defaults are written out with it: 30 seconds and the path
    // of the shipped list. That gives an administrator values to edit.
    EXPECT_EQ(settings.Text("Settings", "QuietLookSeconds"), "30");
    EXPECT_EQ(settings.Text("Settings", "BackgroundList"), tracking::ShippedBackgroundListPath());

    // An administrator's values come back, and go back as they were.
    settings.Set("Settings", "QuietLookSeconds", "7");
    settings.Set("Settings", "BackgroundList", program / "ours.txt");
    {
        FormFixture again(setup);
        EXPECT_TRUE(again.form().Checked(kIdCbBackgroundChanges));
        EXPECT_EQ(again.form().QuietLookSeconds, 7);
        EXPECT_EQ(again.form().BackgroundListSetting, program / "ours.txt");
        again.form().Close();
        again.Pump();
    }
    EXPECT_EQ(settings.Text("Settings", "QuietLookSeconds"), "7");
    EXPECT_EQ(settings.Text("Settings", "BackgroundList"), program / "ours.txt");

    {
        FormFixture off(setup);
        // Turning the box off removes all three values, the administrator's wait and list
        // included, so the next start is back at the defaults.
        off.form().SetChecked(kIdCbBackgroundChanges, false);
        off.form().Close();
        off.Pump();
    }
    EXPECT_EQ(storedNames(), std::vector<std::string>{});
    FormFixture last(setup);
    EXPECT_FALSE(last.form().Checked(kIdCbBackgroundChanges));
}

// A list that cannot be used stops Finish before the first picture: the
// box names the file (and the line), and the wizard stays where it was.
TEST_F(WindowRun, ABackgroundListThatCannotBeUsedIsRefusedAtFinishWithNothingRecorded) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file does not exist
        std::string said;  // after the file's name
    };
    const Case cases[] = {
        {"bad-line.txt",
         "# known places\r\n\r\nregistry  HKCU\\Software\\Noise\\*  |  noise\r\n"
         "registry HKCU\\Software\\Other\r\n",
         ", line 4: "},
        {"missing.txt", nullptr, " cannot be read: "},
    };
    UseSampleInstaller();
    w().SetChecked(kIdCbBackgroundChanges, true);
    w().QuietLookSeconds = 1;
    f->WalkTo(kFinalPage);
    // Both refusals happen in the same window, so the second case also shows that Finish can be
    // pressed again after the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = program / c.name;
        if (c.text) testsupport::WriteFileBytes(list, c.text);
        w().BackgroundListSetting = list;
        MessageCapture boxes;
        f->Click(kIdBtnFinish);
        ASSERT_EQ(boxes.messages.size(), 1u);
        const std::string& said = boxes.messages[0].text;
        EXPECT_NE(said.find(list + c.said), std::string::npos) << said;
        EXPECT_NE(said.find("Nothing was recorded."), std::string::npos) << said;
        // The list is read before anything is recorded, which is why the window is still on its
        // wizard, with no strip, no work file and no stored run.
        EXPECT_EQ(w().RunState, tracking::RunState::Wizard);
        EXPECT_EQ(w().NotebookMain().ActivePage(), kGetInfo);
        EXPECT_EQ(f->Page(), kFinalPage);
        EXPECT_TRUE(w().Enabled(kIdBtnFinish));
        EXPECT_FALSE(AnyWorkFileLeft());
        EXPECT_FALSE(settings.SectionExists("Survival"));
    }
}

// The quiet look reports on the strip, and Abort ends it as it ends the
// recording: long before its wait is over, the install program never
// started and every work file gone.
TEST_F(WindowRun, TheQuietLookShowsOnTheStripAndAbortEndsItWithNothingLeft) {
    UseSampleInstaller();
    w().SetChecked(kIdCbBackgroundChanges, true);
    // Ten minutes, so a run that ended soon after Finish was ended by Abort and not by the wait
    // running out.
    w().QuietLookSeconds = 600;
    w().BackgroundListSetting = "none";
    f->WalkTo(kFinalPage);
    // SetTimer takes a plain function, and a lambda converts to one only if it captures nothing.
    // What the callback shares with the test is therefore static, and the captions are cleared
    // before use.
    static TForm1* sForm;
    static std::vector<std::string> sCaptions;
    static tracking::RunDescription sRun;
    sForm = &w();
    sCaptions.clear();
    // Finish does not return while the quiet look runs, so the abort has to come from a timer that
    // the phase's own message loop dispatches.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        const std::string caption = sForm->Text(kIdStatusLabel1);
        // A caption is kept just once for as long as it stands, so the list shows the phases in
        // order and not the number of ticks.
        if (sCaptions.empty() || sCaptions.back() != caption) sCaptions.push_back(caption);
        if (caption != "Quiet look: nothing is installing") return;
        // Stopped before the click, so that no further tick reads a window that is closing.
        KillTimer(nullptr, id);
        sCaptions.push_back(sForm->Text(kIdStatusLabel2));
        // Taken while the window is still up; the description is checked after the click on Finish
        // has returned.
        sRun = sForm->DescribeRun();
        SendMessageA(sForm->Item(kIdBtnAbort), BM_CLICK, 0, 0);
    });
    f->Click(kIdBtnFinish);
    // Needed if the caption never came up, since the callback would then still be set.
    KillTimer(nullptr, timer);
    f->Pump();
    // The abort closed the window inside the phase's pump, which took the
    // quit message: the tests after this one pump again.
    EXPECT_TRUE(toolkit::App().Terminated());
    // The application remembers that it was told to quit. The mark is taken back here, or later
    // tests would start out as terminated.
    toolkit::App().ResetForTesting();
    ASSERT_GE(sCaptions.size(), 2u);
    // The callback adds the strip's second line last, so the caption stands just before it. 600
    // seconds left shows that the abort came at the very start of the wait.
    EXPECT_EQ(sCaptions[sCaptions.size() - 2], "Quiet look: nothing is installing");
    EXPECT_EQ(sCaptions.back(), "600 seconds left");
    // The run as chosen at Finish: the sample installer is a console program.
    EXPECT_EQ(sRun.quietLookSeconds, 600u);
    EXPECT_TRUE(sRun.consoleInstaller);
    // The setting "none" means no list: the name is empty and none is loaded, though the quiet
    // look itself is on.
    EXPECT_EQ(sRun.backgroundListName, "");
    EXPECT_FALSE(sRun.backgroundList);
    EXPECT_EQ(core::AbortFlag(), -1);
    EXPECT_FALSE(IsWindow(w().Handle()));
    EXPECT_FALSE(AnyWorkFileLeft());
    // Checked by itself, as AnyWorkFileLeft does not look for this file.
    EXPECT_FALSE(core::IsExistingFile(w().WorkFiles().quietLook));
    HKEY installed = nullptr;
    // The sample installer would have created this key, so failing to open it shows that the
    // program was never started.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kInstallerKey, 0, KEY_READ, &installed),
              ERROR_SUCCESS)
        << "the install program ran";
    if (installed) RegCloseKey(installed);
    core::ResetAbortFlagForTesting();
}

// A two-phase run with the box on keeps its own quiet look and list: the
// resume uses them whatever the settings say by then, and the report sets
// aside what the list names.
TEST_F(WindowRun, ATwoPhaseRunWithTheBoxOnKeepsItsChoiceIntoTheResumedReport) {
    const std::string list = program / "test-list.txt";
    // An entry holds its kind, a pattern, and after the "|" the reason that the report gives. The
    // pattern covers what lies in logs, but not the file put directly into the watched folder.
    testsupport::WriteFileBytes(list, "# the test's own log writer\r\nfile  " + watched +
                                          "\\logs\\*  |  written by the test's log writer\r\n");
    ASSERT_TRUE(CreateDirectoryA((watched + "\\logs").c_str(), nullptr));
    w().SetText(kIdEditDescript, "Quiet 1.0");
    w().SetChecked(kIdCbBackgroundChanges, true);
    w().QuietLookSeconds = 1;
    w().BackgroundListSetting = list;
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    // No install program was named, so the run pauses after its first phase and leaves the install
    // to the user.
    ASSERT_EQ(w().RunState, tracking::RunState::TwoPhasePaused)
        << w().Text(kIdStatusLabel1) << " " << w().Text(kIdStatusLabel2);
    // The choice is stored with the run itself, apart from the settings, which may change before
    // the resume.
    EXPECT_EQ(settings.Text("Survival", "QuietLook"), "1");
    EXPECT_EQ(settings.Text("Survival", "BackgroundList"), list);
    EXPECT_TRUE(core::IsExistingFile(w().WorkFiles().quietLook));
    w().Close();
    f->Pump();
    f.reset();

    // The install, by hand; then the box is turned off and the wait changed.
    testsupport::WriteFileBytes(watched + "\\installed.txt", "installed");
    testsupport::WriteFileBytes(watched + "\\logs\\today.log", "noise");
    // Both settings now differ from the run's own. Had the resume read them, the report would set
    // nothing aside or speak of 9 seconds.
    settings.Set("Settings", "BackgroundChanges", "0");
    settings.Set("Settings", "QuietLookSeconds", "9");

    f = std::make_unique<FormFixture>(
        FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    ASSERT_EQ(w().RunState, tracking::RunState::Resumed) << w().Text(kIdStatusLabel1);
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown)
        << w().Text(kIdStatusLabel1) << " " << w().Text(kIdStatusLabel2);
    const std::string report = testsupport::ReadFileBytes(Report());
    EXPECT_NE(
        report.find("\r\nBackground changes set aside by a quiet look of 1 second, the list " +
                    list + "\r\n"),
        std::string::npos)
        << report;
    const size_t block = report.find("BACKGROUND CHANGES SET ASIDE: (");
    ASSERT_NE(block, std::string::npos) << report;
    const size_t installed = report.find("installed.txt");
    const size_t log = report.find("today.log");
    // Also fails if the file is missing from the report, since npos is greater than any position.
    // For the log file the comparison goes the other way and npos would pass, which is why that
    // one is first checked to have been found.
    EXPECT_LT(installed, block) << report;
    ASSERT_NE(log, std::string::npos) << report;
    EXPECT_GT(log, block) << report;
    // The search goes on behind the first find, so a second entry in the block of set-aside
    // changes would show.
    EXPECT_EQ(report.find("installed.txt", installed + 1), std::string::npos) << "listed twice";
    EXPECT_NE(report.find("written by the test's log writer", log), std::string::npos) << report;
    EXPECT_FALSE(settings.SectionExists("Survival"));
}

TEST_F(WindowRun, TheRedoUndoAndCaptureBoxesWriteBesideTheReportAndAreStored) {
    UseSampleInstaller();
    w().SetChecked(kIdCbRedoReg, true);
    w().SetChecked(kIdCbUndoReg, true);
    w().SetChecked(kIdCbCaptureFiles, true);
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    // The before-pictures keep the full data that undo needs.
    EXPECT_TRUE(core::IsExistingFile(program / "REGDAT$$.$$1"));
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown) << w().Text(kIdStatusLabel1);
    const std::string report = Report();
    const std::string base = report.substr(0, report.size() - 4);  // less ".RPT"
    for (const std::string& reg : {base + ".redo.reg", base + ".undo.reg"}) {
        EXPECT_TRUE(testsupport::ReadFileBytes(reg).starts_with("\xFF\xFEW\0i\0n\0")) << reg;
    }
    EXPECT_TRUE(core::IsExistingFile(base + ".capture\\manifest.json"));
    EXPECT_TRUE(core::IsExistingFile(base + ".capture\\undo.cmd"));
    EXPECT_FALSE(AnyWorkFileLeft());
    w().Close();
    f->Pump();
    EXPECT_EQ(settings.Text("Settings", "RedoRegFile"), "1");
    EXPECT_EQ(settings.Text("Settings", "UndoRegFile"), "1");
    EXPECT_EQ(settings.Text("Settings", "CaptureFiles"), "1");

    FormFixture next(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    for (int box : {kIdCbRedoReg, kIdCbUndoReg, kIdCbCaptureFiles}) {
        EXPECT_TRUE(next.form().Checked(box)) << box;
        // Unticked so that the close below has to remove the three values the first window stored.
        next.form().SetChecked(box, false);
    }
    next.form().Close();
    next.Pump();
    for (const char* value : {"RedoRegFile", "UndoRegFile", "CaptureFiles"}) {
        EXPECT_FALSE(settings.Text("Settings", value).has_value()) << value;
    }
}

TEST_F(WindowRun, AnErrorInAPhaseShowsOnTheStripThatTheRunStopped) {
    UseSampleInstaller();
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    // The registry's before-picture is gone: the comparison cannot read it.
    ASSERT_TRUE(DeleteFileA((program / "REG$$$$$.$$1").c_str()));
    MessageCapture boxes;
    f->Click(kIdBtnDone);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, program / "REG$$$$$.$$1" + ": File not found");
    EXPECT_EQ(w().Text(kIdStatusLabel1), "The run stopped on an error:");
    // The strip repeats the text of the box, so the reason can still be read after the box is
    // closed.
    EXPECT_EQ(w().Text(kIdStatusLabel2), boxes.messages[0].text);
    // Unlike a report that could not be written, this cannot be tried again: without the
    // before-picture there is nothing to compare with.
    EXPECT_FALSE(w().Enabled(kIdBtnDone));
    EXPECT_FALSE(core::IsExistingFile(Report())) << "a report begun before the failure stayed";
}

TEST_F(WindowRun, ClosingARunThatWaitsForItsReportAsksFirst) {
    UseSampleInstaller();
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    MessageCapture boxes;
    // No to the question must call the close off entirely: the window stays and so does the
    // before-picture, leaving the run able to finish.
    boxes.answer = IDNO;
    w().Close();
    f->Pump();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.starts_with("Discard this run?")) << boxes.messages[0].text;
    EXPECT_TRUE(IsWindow(w().Handle()));
    EXPECT_TRUE(core::IsExistingFile(program / "REG$$$$$.$$1"));

    // The same capture is used on, just with another answer. Yes lets the close go through and
    // delete the work files.
    boxes.answer = IDYES;
    w().Close();
    f->Pump();
    EXPECT_FALSE(IsWindow(w().Handle()));
    EXPECT_FALSE(AnyWorkFileLeft());
}

TEST_F(WindowRun, FinishIsRefusedWhileAStoredRunWaitsForItsReport) {
    // sentrix-cli before stored a run while this window stood on its wizard.
    settings.Set("Survival", "SurvivedRestart", "TwoPhase");
    UseSampleInstaller();
    f->WalkTo(kFinalPage);
    MessageCapture boxes;
    f->Click(kIdBtnFinish);
    // The stored run was put into the key after this window had started, so it can be noticed only
    // by a fresh look at Finish. Recording anyway would put two runs into one place.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.starts_with("A stored run is waiting for its report"));
    EXPECT_EQ(w().RunState, tracking::RunState::Wizard);
    EXPECT_FALSE(AnyWorkFileLeft());
    // Closed, it leaves that run's choices as they are.
    w().Close();
    f->Pump();
    // A close from the wizard otherwise saves the settings, this value among them. That it is
    // missing shows that the close wrote none, so the choices of the stored run were not
    // overwritten.
    EXPECT_FALSE(settings.Text("Settings", "First Time").has_value());
    EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), "TwoPhase");
}

TEST_F(WindowRun, AReportNameThatCannotBeWrittenIsRefusedOnLeavingItsPage) {
    f->WalkTo(kOutputReport);
    w().SetText(kIdPanelReportName, watched);  // a folder
    MessageCapture boxes;
    f->Click(kIdBtnNext);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, watched + " is a folder.");
    // The box alone would not do: the page must also stay, or the wizard would go on with a name
    // it had just refused.
    EXPECT_EQ(f->Page(), kOutputReport);
    w().SetText(kIdPanelReportName, "A:\\0000.RPT");  // not a fixed or network drive
    // The fixture's drive table holds c alone, so A: is answered as a drive without a root,
    // whatever the machine has.
    f->Click(kIdBtnNext);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].text,
              "The report cannot be written to A:\\0000.RPT: reports go to a fixed or a network "
              "drive.");
    EXPECT_EQ(f->Page(), kOutputReport);
}

TEST_F(WindowRun, OutputsThatWouldShareAFileAreRefusedOnLeavingTheReportPage) {
    f->WalkTo(kOutputReport);
    const std::string page = watched + "\\out.html";
    w().SetText(kIdPanelReportName, page);
    w().SetChecked(kIdCbHtmlReport, true);
    MessageCapture boxes;
    f->Click(kIdBtnNext);
    // The report was itself named out.html, which is also the name the HTML report derives from
    // it, so one file would overwrite the other.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              "The HTML report would be written to " + page + ", the file of the report.");
    EXPECT_EQ(f->Page(), kOutputReport);
    // A file of the user's where the HTML report keeps its page meanwhile.
    w().SetText(kIdPanelReportName, watched + "\\out.rpt");
    testsupport::WriteFileBytes(page + ".part", "mine");
    // With out.rpt the two names no longer clash, so this refusal comes from the .part file alone.
    f->Click(kIdBtnNext);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].text, "The HTML report is written through " + page +
                                          ".part, which exists already: move that file or "
                                          "choose another name.");
    EXPECT_EQ(f->Page(), kOutputReport);
    // The refusal must leave the user's file as it was, neither overwritten nor cleaned up.
    EXPECT_EQ(testsupport::ReadFileBytes(page + ".part"), "mine");
}

TEST_F(WindowRun, TheSummaryShowsTheReportNameWhenItsPageIsSkipped) {
    w().SetChecked(kIdCbSkipReportName, true);
    f->WalkTo(kFinalPage);
    EXPECT_EQ(w().Text(kIdFpReptNameLabel), Report());
    EXPECT_EQ(w().Text(kIdReportNameLabel), Report());
    // Without this, the two comparisons above would also pass if the name and both labels were
    // empty.
    EXPECT_FALSE(Report().empty());
}

// The summary's last two rows, filled each time the page is reached, past
// skipped pages too.
TEST_F(WindowRun, TheSummaryNamesTheFilesBesideTheReportAndTheBackgroundChoice) {
    w().SetReportName(program / "out.rpt");
    // With both pages skipped, the two rows cannot have been filled by leaving those pages; the
    // summary has to read the boxes itself.
    w().SetChecked(kIdCbSkipReportName, true);
    w().SetChecked(kIdCbSkipTrackingStyle, true);
    struct Case {
        std::vector<int> boxes;
        bool background;
        int32_t seconds;
        std::string list;  // as the settings key holds it
        const char* written;
        const char* setAside;
    };
    // An empty list setting means the shipped list, "none" means no list, and 0 seconds means no
    // quiet look. With 0 and "none" together nothing is left to set changes aside by, so the last
    // row says "not set aside" although the box is on.
    const Case cases[] = {
        {{}, false, 30, "", "nothing else", "not set aside"},
        {{kIdCbJsonReport, kIdCbHtmlReport, kIdCbRedoReg, kIdCbUndoReg, kIdCbCaptureFiles},
         true,
         30,
         "",
         "out.json, out.html, out.redo.reg, out.undo.reg, folder out.capture",
         "set aside (a quiet look of 30 seconds, the list background-list.txt)"},
        {{kIdCbHtmlReport, kIdCbCaptureFiles},
         true,
         1,
         "none",
         "out.html, folder out.capture",
         "set aside (a quiet look of 1 second)"},
        {{kIdCbUndoReg},
         true,
         0,
         "C:\\lists\\mine.txt",
         "out.undo.reg",
         "set aside (the list mine.txt)"},
        {{kIdCbCaptureFiles}, true, 0, "none", "folder out.capture", "not set aside"},
    };
    for (const Case& c : cases) {
        // The boxes keep their state from one case to the next, so they are cleared before those
        // of this case are ticked.
        for (int box :
             {kIdCbJsonReport, kIdCbHtmlReport, kIdCbRedoReg, kIdCbUndoReg, kIdCbCaptureFiles})
            w().SetChecked(box, false);
        for (int box : c.boxes) w().SetChecked(box, true);
        w().ApplyBackgroundSettings(c.background, c.seconds, c.list);
        f->WalkTo(kFinalPage);
        EXPECT_EQ(w().Text(kIdFpAlsoWrittenLabel), c.written);
        EXPECT_EQ(w().Text(kIdFpBackgroundLabel), c.setAside);
        // Leaves the summary, so that the next round reaches it anew. Without this step the walk
        // would end at once and the rows would keep the old text.
        f->Click(kIdBtnPrev);
    }
}

// Files made from the report's name that are there already: Finish asks
// once; No records nothing and leaves them as they were, Yes runs.
// Values the undo file cannot give back (string data the 8-bit registry
// calls cannot read exactly or that lacks its NUL, a name that holds a line
// break) are gaps: once
// the report page is up, the window says how many the file has.
TEST_F(WindowRun, AfterTheReportTheWindowSaysHowManyGapsTheUndoFileHas) {
    const std::string key = testsupport::TestKeyName("window-odd");
    struct Remove {
        std::string key;
        // A destructor does the cleaning because a failed ASSERT returns early. The key lies under
        // HKEY_LOCAL_MACHINE, which TearDown does not touch.
        ~Remove() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str()); }
    } remove{key};
    const std::string work = "--reg " + Quoted("HKLM\\" + key) + " --odd-values";
    // Runs before the window takes its first picture, so that the run finds the state the install
    // is going to change.
    testsupport::RunSampleInstaller("--prepare " + work);
    w().SetText(kIdEditInstallName, testsupport::BuiltProgram("sample_installer.exe"));
    w().SetText(kIdEditCmdLine, work);
    w().SetReportName(program / "out.rpt");
    w().SetChecked(kIdCbUndoReg, true);
    f->WalkTo(kFinalPage);
    MessageCapture boxes;
    f->Click(kIdBtnFinish);
    ASSERT_EQ(w().RunState, tracking::RunState::InstallStarted)
        << w().Text(kIdStatusLabel1) << " " << w().Text(kIdStatusLabel2);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown) << w().Text(kIdStatusLabel1);
    EXPECT_EQ(f->Page(), kReportPage);
    // The capture has been in place since before Finish, so a count of one also shows that neither
    // the start nor the end of the run brought up another box.
    ASSERT_EQ(boxes.messages.size(), 1u) << testsupport::ReadFileBytes(Report());
    EXPECT_EQ(boxes.messages[0].text,
              program / "out.undo.reg" +
                  "\n4 gaps: values this file does not put back; lines starting with ';' name "
                  "them.");
    w().Close();
    f->Pump();
}

TEST_F(WindowRun, FinishAsksOnceBeforeReplacingFilesMadeFromTheReportsName) {
    UseSampleInstaller();
    const std::string report = program / "out.rpt";
    w().SetReportName(report);
    // HTML and capture are ticked as well but nothing stands at their names, so the question must
    // not list them.
    for (int box : {kIdCbJsonReport, kIdCbHtmlReport, kIdCbUndoReg, kIdCbCaptureFiles})
        w().SetChecked(box, true);
    const std::string json = program / "out.json", undo = program / "out.undo.reg";
    testsupport::WriteFileBytes(json, "mine");
    testsupport::WriteFileBytes(undo, "mine too");
    f->WalkTo(kFinalPage);

    MessageCapture boxes;
    boxes.answer = IDNO;
    f->Click(kIdBtnFinish);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "These files exist and this run will replace them:\n\n" +
                                          json + "\n" + undo + "\n\nReplace them?");
    // The mask cuts out the part of the flags that chooses the buttons, so an icon or a default
    // button does not matter here.
    EXPECT_EQ(boxes.messages[0].flags & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(w().RunState, tracking::RunState::Wizard);
    EXPECT_EQ(w().NotebookMain().ActivePage(), kGetInfo);
    EXPECT_EQ(f->Page(), kFinalPage);
    EXPECT_TRUE(w().Enabled(kIdBtnFinish));
    EXPECT_FALSE(AnyWorkFileLeft());
    EXPECT_EQ(testsupport::ReadFileBytes(json), "mine");
    EXPECT_EQ(testsupport::ReadFileBytes(undo), "mine too");
    EXPECT_FALSE(core::IsExistingFile(report));

    boxes.answer = IDYES;
    f->Click(kIdBtnFinish);
    // The earlier No is not remembered: a second click on Finish asks again, and this time the run
    // starts.
    ASSERT_EQ(boxes.messages.size(), 2u);
    ASSERT_EQ(w().RunState, tracking::RunState::InstallStarted)
        << w().Text(kIdStatusLabel1) << " " << w().Text(kIdStatusLabel2);
    ASSERT_TRUE(PumpUntil([&] { return w().RunState == tracking::RunState::InstallEnded; }));
    f->Click(kIdBtnDone);
    ASSERT_EQ(w().RunState, tracking::RunState::ReportShown) << w().Text(kIdStatusLabel1);
    // Still two: the files were agreed to at Finish, so writing them at the end asks nothing more.
    EXPECT_EQ(boxes.messages.size(), 2u);
    EXPECT_TRUE(testsupport::ReadFileBytes(json).starts_with("{"));
    EXPECT_NE(testsupport::ReadFileBytes(undo), "mine too");
    w().Close();
    f->Pump();
}

TEST_F(WindowRun, ABlankInstallNamePausesTheRunAndCloseKeepsItsWorkFiles) {
    w().SetText(kIdEditDescript, "By hand 1.0");
    f->WalkTo(kFinalPage);
    f->Click(kIdBtnFinish);
    ASSERT_EQ(w().RunState, tracking::RunState::TwoPhasePaused) << w().Text(kIdStatusLabel1);
    EXPECT_EQ(w().NotebookMain().ActivePage(), kGetInfo);
    EXPECT_EQ(f->Page(), kTwoPhase);
    SIZE page = ClientSize(w().Handle());
    // The window has left the strip's size and is a full wizard page again, since the user needs
    // it to read how to go on.
    EXPECT_EQ(page.cx, 440);
    EXPECT_EQ(page.cy, 294);
    EXPECT_FALSE(IsTopmost(w().Handle()));
    EXPECT_TRUE(w().Visible(kIdBtnClose));
    EXPECT_FALSE(w().Visible(kIdBtnCancel));
    EXPECT_EQ(GetFocus(), w().Item(kIdBtnClose));
    EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), "TwoPhase");
    EXPECT_EQ(settings.Text("Survival", "Description"), "By hand 1.0");
    EXPECT_EQ(settings.Text("Survival", "ReportName"), Report());
    // No program was named, so no type is stored; a resumed run can tell from this that there was
    // nothing to launch.
    EXPECT_FALSE(settings.Text("Survival", "ExeType"));
    // The first drive's state and folder, as SetUpWindow chose them. They are stored so that the
    // second phase watches the same places as the first.
    EXPECT_EQ(settings.Text("WatchDrive", "d0"), "2");
    EXPECT_EQ(settings.Text("WatchDir", "d0"), watched);

    w().Close();
    f->Pump();
    // The second phase may come in another session, so closing keeps the before-pictures and the
    // stored run instead of asking whether to discard them.
    EXPECT_TRUE(core::IsExistingFile(program / "Sentrx$$.$$1"));
    EXPECT_TRUE(core::IsExistingFile(program / "REG$$$$$.$$1"));
    EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), "TwoPhase");
}

TEST_F(WindowRun, APauseThatCannotBeStoredIsNotShownAsOneAndCloseCleansUp) {
    testsupport::ScopedRegistryKey key(HKEY_CURRENT_USER, settings.KeyPath());
    key.CreateKey("Survival");
    // Locked before Finish, so the recording itself succeeds and the failure comes when the pause
    // is to be stored.
    key.LockKey("Survival");
    f->WalkTo(kFinalPage);
    MessageCapture boxes;
    f->Click(kIdBtnFinish);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.starts_with("Failed to create key "))
        << boxes.messages[0].text;
    // Showing the pause page would promise a resume that the next start could not carry out.
    EXPECT_NE(w().RunState, tracking::RunState::TwoPhasePaused);
    EXPECT_EQ(w().NotebookMain().ActivePage(), kInstalling);
    // The strip says the run stopped, not the last recorder's line.
    EXPECT_EQ(w().Text(kIdStatusLabel1), "The run stopped on an error:");
    EXPECT_FALSE(w().Enabled(kIdBtnDone));
    w().Close();
    f->Pump();
    // No stored run refers to the work files, so the close deletes them, unlike after a pause that
    // was stored.
    EXPECT_FALSE(AnyWorkFileLeft());
}

TEST(RunStateHelp, TheStatusStripsHelpButtonOpensTheTopicOfTheState) {
    FormFixture f;
    const struct {
        int state;
        unsigned long context;  // 0: nothing opens
    } cases[] = {{0, 0}, {1, 8}, {2, 9}, {3, 18}, {4, 10}, {5, 11}, {6, 69}, {7, 0}, {8, 0}};
    for (const auto& c : cases) {
        f.help.clear();
        // Set directly, so states that need a shutdown or a failed launch can be tried on one
        // window.
        f.form().RunState = static_cast<tracking::RunState>(c.state);
        f.form().BtnHelpTooClick();
        if (c.context == 0) {
            EXPECT_TRUE(f.help.empty()) << c.state;
        } else {
            EXPECT_EQ(f.help,
                      (std::vector<uitest::HelpCall>{{toolkit::kHelpCommandContext, c.context}}))
                << c.state;
        }
    }
}

TEST(InstallFinished, SetsState6AndTheStatusLineWhateverTheState) {
    FormFixture f;
    for (int state : {2, 4, 5, 7}) {
        f.form().RunState = static_cast<tracking::RunState>(state);
        // Puts text on both lines first; otherwise the empty second line below would prove
        // nothing.
        f.form().ShowStatus("Comparing directory:", "c:\\x");
        f.form().InstallFinished();
        EXPECT_EQ(f.form().RunState, tracking::RunState::InstallEnded) << state;
        EXPECT_EQ(f.form().Text(kIdStatusLabel1), "Install may be complete.");
        EXPECT_EQ(f.form().Text(kIdStatusLabel2), "");
    }
}

// FormClose: the settings are saved before help is told to quit, and the
// work files are deleted after both, unless the run is stored (state 8) or
// there was none (state 0).
TEST(FormClose, SavesSettingsThenQuitsHelpThenDeletesWorkFilesUnlessStored) {
    // State 0 recorded nothing, state 2 waits for its report, state 7 has nothing left to ask
    // about, and state 8 is stored for a later start.
    for (int state : {0, 2, 7, 8}) {
        SettingsFixture settings;
        testsupport::TempDir program;
        FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
        TForm1& w = f.form();
        // A watched INI file has work files named after it, so APP.INI makes APP.$$1 one of the
        // names to clean up.
        w.SetListItems(kIdLbIniFiles, {"C:\\APPS\\APP.INI"});
        const std::vector<std::string> workFiles = {program / "Sentrx$$.$$1",
                                                    program / "REG$$$$$.$$2", program / "APP.$$1",
                                                    program / "DEV$$$$$.$$1"};
        // The temporary stream closes at the end of the statement, so no open handle keeps the
        // file from being deleted.
        for (const std::string& name : workFiles) std::ofstream(name) << "x";
        w.RunState = static_cast<tracking::RunState>(state);
        // A run that waits for its report (state 2) is discarded only when
        // the user says so.
        MessageCapture boxes;
        boxes.answer = IDYES;
        bool savedBeforeQuit = false, filesThereAtQuit = false;
        // The quit request falls in the middle of the close, so this callback can look at both
        // sides of it: the settings must already be stored and the work files must still be there.
        f.onHelp = [&](const uitest::HelpCall& call) {
            if (call.command != toolkit::kHelpCommandQuit) return;
            savedBeforeQuit = settings.Text("Settings", "First Time") == "0";
            filesThereAtQuit = core::IsExistingFile(workFiles[0]);
        };
        w.Close();
        f.Pump();
        EXPECT_EQ(boxes.messages.size(), state == 2 ? 1u : 0u) << state;
        EXPECT_TRUE(savedBeforeQuit) << state;
        EXPECT_TRUE(filesThereAtQuit) << state;
        // A window that recorded nothing owns no work files (another run's,
        // perhaps); a stored run keeps its own.
        for (const std::string& name : workFiles)
            EXPECT_EQ(core::IsExistingFile(name), state == 0 || state == 8) << state << " " << name;
    }
}

TEST(FormClose, SettingsThatCannotBeSavedAreReportedAndTheCloseStillCleansUp) {
    for (int state : {2, 8}) {
        SettingsFixture settings;
        testsupport::TempDir program;
        FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
        TForm1& w = f.form();
        testsupport::ScopedRegistryKey key(HKEY_CURRENT_USER, settings.KeyPath());
        key.CreateKey("WatchDrive");
        // Saving the settings has to write this section, so the lock makes the save fail partway
        // through the close.
        key.LockKey("WatchDrive");
        const std::string workFile = program / "Sentrx$$.$$1";
        std::ofstream(workFile) << "x";
        w.RunState = static_cast<tracking::RunState>(state);
        MessageCapture boxes;
        boxes.answer = IDYES;  // the question whether to discard the run of state 2
        w.Close();
        f.Pump();
        // State 2 brings the question about discarding and then the failure, state 8 the failure
        // alone. The failure is the last box either way.
        ASSERT_EQ(boxes.messages.size(), state == 2 ? 2u : 1u) << state;
        EXPECT_TRUE(boxes.messages.back().text.starts_with("Failed to create key "))
            << boxes.messages.back().text;
        EXPECT_FALSE(IsWindow(w.Handle())) << state;
        EXPECT_EQ(f.help.back().command, toolkit::kHelpCommandQuit) << state;
        // Even with the failed save, a stored run keeps its work file and a discarded one loses
        // it.
        EXPECT_EQ(core::IsExistingFile(workFile), state == 8) << state;
    }
}

}  // namespace
