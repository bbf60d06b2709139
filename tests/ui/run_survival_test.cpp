// A run across two starts, in-process: the resume of a stored run at
// start-up, and the shutdown message in each state of the window.

#include "core/abort.h"
#include "core/file_exists.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/form_fixture.h"
#include "tracking/platform/exe_type.h"
#include "tracking/settings/stored_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using namespace ui;
using testsupport::MessageCapture;
using testsupport::SettingsFixture;
using uitest::FormFixture;
using uitest::FormSetup;

// The path has a space in it, which the quoting checked in the one-time start depends on. The
// tests that use it start no resumed run, so they need no before-pictures beside the program.
constexpr const char* kProgram = "C:\\Program Files\\Sentrix\\sentrix.exe";

// Writes the tick count as the eight raw bytes it has in memory, low byte first on Windows: 42 is
// stored as 2A followed by seven zero bytes. The string is sized to eight beforehand because
// memcpy does not grow it.
void StoreStartTime(const SettingsFixture& settings, unsigned long long ticks) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &ticks, 8);
    // Parent() takes a path relative to the parent key. The parent's path and one backslash are
    // therefore cut off the front of the full path: with parent A\B and key A\B\C, the name
    // written to is C\Survival. The full path has to begin with the parent's.
    settings.Parent().SetValue(
        settings.KeyPath().substr(settings.ParentPath().size() + 1) + "\\Survival", "StartTime",
        REG_BINARY, bytes);
}

// The watched roots a run stores with its before-pictures.
// The roots of a run stored by this version, with the stamp kind of its pictures.
void StoreRoots(const SettingsFixture& settings, const std::vector<std::string>& roots) {
    settings.Set("Survival", "StampKind", std::to_string(tracking::kCurrentStampKind));
    // The count is stored apart from the roots, whose names are numbered from 1 and not from 0.
    // Two roots give WatchRoots "2", WatchRoot1 and WatchRoot2.
    settings.Set("Survival", "WatchRoots", std::to_string(roots.size()));
    for (size_t i = 0; i < roots.size(); ++i)
        settings.Set("Survival", "WatchRoot" + std::to_string(i + 1), roots[i]);
}

// The before-pictures a resumed disk-contents run needs: the directory's and
// the registry's.
void MakeBeforePictures(const testsupport::TempDir& program) {
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before a form looks for it. The tests ask only whether the files exist, not what
    // they contain.
    std::ofstream(program / "Sentrx$$.$$1") << "x";
    std::ofstream(program / "REG$$$$$.$$1") << "x";
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined. A
// high half of 0x01DB0123 and a low half of 0x456789AB give 0x01DB0123456789AB.
unsigned long long Ticks(const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TEST(ResumedRun, TheWindowComesBackAsARunWhoseInstallerHasStarted) {
    struct Case {
        const char* marker;  // nullptr: "Survival" holds no marker
        const char* detail;
    };
    // Only the exact text "YES" counts as a restart by Windows. The lower-case "yes" shows that
    // the comparison is case-sensitive and that another marker of a stored run falls to the
    // two-phase wording.
    for (const Case& c :
         {Case{"YES", "because Windows restarted."}, Case{"TwoPhase", "in two-phase mode."},
          Case{"yes", "in two-phase mode."}}) {
        SCOPED_TRACE(c.marker);
        SettingsFixture settings;
        testsupport::TempDir program;
        MakeBeforePictures(program);
        settings.Set("Survival", "SurvivedRestart", c.marker);
        settings.Set("Survival", "Description", "Acme 2.0");
        settings.Set("Survival", "ExeType", "3");
        settings.Set("Survival", "ReportName", program / "acme.rpt");
        // The two halves of this value differ, so a lost or swapped half would show in the
        // comparison of StartTime below.
        StoreStartTime(settings, 0x01DB0123456789ABull);
        StoreRoots(settings, {program.Path()});

        // The resume happens while the form is built, so the whole stored run and both pictures
        // have to be in place by now. The settings and the folder are declared before the form and
        // therefore outlive it.
        FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
        TForm1& w = f.form();
        EXPECT_EQ(w.RunState, tracking::RunState::Resumed);
        EXPECT_EQ(w.Text(kIdStatusLabel1), "Sentrix  restarted");
        EXPECT_EQ(w.Text(kIdStatusLabel2), c.detail);
        EXPECT_EQ(w.Text(kIdEditDescript), "Acme 2.0");
        // The type is stored as text and has to come back as a number. The label is compared with
        // the shared name table, so a reworded name does not break the test.
        EXPECT_EQ(w.ExeType, 3);
        EXPECT_EQ(w.Text(kIdFpProgTypeLabel), tracking::ExeTypeName(3));
        EXPECT_EQ(w.Text(kIdPanelReportName), program / "acme.rpt");
        EXPECT_EQ(w.Text(kIdReportNameLabel), program / "acme.rpt");
        EXPECT_EQ(w.Text(kIdFpReptNameLabel), program / "acme.rpt");
        EXPECT_EQ(Ticks(w.StartTime), 0x01DB0123456789ABull);
        // Stored until its report is written.
        EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), c.marker);

        // The status strip with "Install Done: &Report" ready.
        EXPECT_EQ(w.NotebookMain().ActivePage(), kInstalling);
        // A client rectangle starts at 0,0, so right and bottom are its width and height.
        RECT client;
        GetClientRect(w.Handle(), &client);
        EXPECT_EQ(client.right, 326);
        EXPECT_EQ(client.bottom, 74);
        EXPECT_TRUE(GetWindowLongA(w.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(w.Enabled(kIdBtnDone));
        // GetFocus reports only on windows of the calling thread. The check works because the form
        // lives on the test's own thread.
        EXPECT_EQ(GetFocus(), w.Item(kIdBtnDone));
        EXPECT_EQ(w.Text(kIdBtnAbort), "Abort: No Report");
        EXPECT_EQ(w.Get(kIdBtnAbort).helpContext, 66);
        // One enabled button among the three is enough to fail: a resumed run offers no way back
        // into the wizard's pages.
        EXPECT_FALSE(w.Enabled(kIdBtnPrev) || w.Enabled(kIdBtnNext) || w.Enabled(kIdBtnFinish));
    }
}

// A bad report name does not stop the resume. The run is in the Resumed state and one message is
// shown, unlike a missing start time, which refuses the start.
TEST(ResumedRun, AReportNameThatCannotBeWrittenIsSaidAtOnceAndAskedForAgainAtInstallDone) {
    SettingsFixture settings;
    testsupport::TempDir program;
    MakeBeforePictures(program);
    settings.Set("Survival", "SurvivedRestart", "YES");
    // The folder "gone" is never created, so the name is well formed but has nowhere to be
    // written.
    settings.Set("Survival", "ReportName", program / "gone\\acme.rpt");
    StoreStartTime(settings, 42);
    StoreRoots(settings, {program.Path()});
    // The capture has to exist before the form, because the message is shown during its
    // construction.
    MessageCapture boxes;
    FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    EXPECT_EQ(f.form().RunState, tracking::RunState::Resumed);
    // An ASSERT is used for the count because the next line indexes the first message, which an
    // empty list does not have.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "The report cannot be written to " +
                                          program / "gone\\acme.rpt" +
                                          ": its folder does not exist.\n\nInstall Done asks for "
                                          "another name.");
}

// The store holds the marker, the roots and the pictures, and lacks only the start time. The
// message can therefore come from that one gap.
TEST(ResumedRun, AStoredRunMissingWhatItNeedsIsKeptAndNotResumed) {
    SettingsFixture settings;
    testsupport::TempDir program;
    MakeBeforePictures(program);
    settings.Set("Survival", "SurvivedRestart", "YES");
    StoreRoots(settings, {program.Path()});
    MessageCapture boxes;
    FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    // RefusedStart is what tells this start from an ordinary one, since RunState is Wizard in
    // both.
    EXPECT_TRUE(f.form().RefusedStart);
    EXPECT_EQ(f.form().RunState, tracking::RunState::Wizard);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.starts_with(
        "The stored run cannot be finished: its start time is missing from the settings."))
        << boxes.messages[0].text;
    // The settings are read only after the close and its pending messages have run, so anything
    // the close wrote or deleted would show.
    f.form().Close();
    f.Pump();
    EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), "YES");
    EXPECT_TRUE(core::IsExistingFile(program / "Sentrx$$.$$1"));
    // An ordinary close stores "First Time" as "0". Its absence shows that a refused start saves
    // none of the window's choices.
    EXPECT_FALSE(settings.Text("Settings", "First Time").has_value()) << "settings rewritten";
}

TEST(ResumedRun, AStoredListThatCannotBeLoadedKeepsTheRunStored) {
    SettingsFixture settings;
    testsupport::TempDir program;
    MakeBeforePictures(program);
    settings.Set("Survival", "SurvivedRestart", "TwoPhase");
    settings.Set("Survival", "ReportName", program / "acme.rpt");
    // Everything else the run needs is stored, so the list file, which was never created, is the
    // only reason to refuse.
    settings.Set("Survival", "BackgroundList", program / "gone.txt");
    StoreStartTime(settings, 42);
    StoreRoots(settings, {program.Path()});
    MessageCapture boxes;
    FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    EXPECT_TRUE(f.form().RefusedStart);
    EXPECT_EQ(f.form().RunState, tracking::RunState::Wizard);
    // The test sets no answer for the box, and the capture's default one is not taken as Yes: the
    // run is still stored at the end.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.starts_with(
        "The stored run cannot be finished: the list of background locations " +
        program / "gone.txt" + " cannot be read"))
        << boxes.messages[0].text;
    // Start and end of the message are checked separately, which leaves the wording between them
    // free to change.
    EXPECT_TRUE(boxes.messages[0].text.ends_with("\n\nDiscard the stored run?"))
        << boxes.messages[0].text;
    // The mask drops the icon and default-button bits and leaves the button set. The cast is there
    // because MB_YESNO is a signed constant and the flags are not.
    EXPECT_EQ(boxes.messages[0].flags & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    f.form().Close();
    f.Pump();
    EXPECT_EQ(settings.Text("Survival", "BackgroundList"), program / "gone.txt");
    EXPECT_TRUE(core::IsExistingFile(program / "Sentrx$$.$$1"));
}

// Yes to the question: the run and every work file it left go, the quiet
// look's record and the registry's full data with the pictures, and the
// wizard starts as at any start.
TEST(ResumedRun, AStoredRunThatCannotBeFinishedIsDiscardedOnYes) {
    SettingsFixture settings;
    testsupport::TempDir program;
    MakeBeforePictures(program);
    // These two files come on top of the pair from MakeBeforePictures, so that the discard has
    // four work files to remove.
    std::ofstream(program / "QUIET$$$.$$1") << "x";
    std::ofstream(program / "REGDAT$$.$$1") << "x";
    settings.Set("Survival", "SurvivedRestart", "TwoPhase");
    settings.Set("Survival", "ReportName", program / "acme.rpt");
    settings.Set("Survival", "QuietLook", "1");
    StoreStartTime(settings, 42);
    // The folder named here is never created, and that is what makes the run impossible to finish.
    StoreRoots(settings, {program / "deleted"});
    MessageCapture boxes;
    // The answer is set before the form is built, because the question is asked during start-up.
    boxes.answer = IDYES;
    FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              "The stored run cannot be finished: its watched folder " + program / "deleted" +
                  " is missing.\n\nIf it is discarded, its before-pictures are lost, and the "
                  "installation it watched can no longer be reported. If it is kept, the run "
                  "stays stored: Sentrix offers it again at its next start, and 'sentrix-cli "
                  "after' can finish it.\n\nDiscard the stored run?");
    // After a discard the start is no longer a refused one: the window goes on as a plain wizard,
    // and the marker is gone from the store.
    EXPECT_FALSE(f.form().RefusedStart);
    EXPECT_EQ(f.form().RunState, tracking::RunState::Wizard);
    EXPECT_FALSE(settings.Text("Survival", "SurvivedRestart").has_value());
    for (const char* name : {"Sentrx$$.$$1", "REG$$$$$.$$1", "QUIET$$$.$$1", "REGDAT$$.$$1"})
        EXPECT_FALSE(core::IsExistingFile(program / name)) << name;
}

// The stored run's root and the stored drive rows disagree on purpose. A resumed run has to take
// its watch list from the root and leave the rows alone.
TEST(ResumedRun, WatchesTheRootsOfItsBeforePicturesWhateverTheDrivesAreNow) {
    SettingsFixture settings;
    testsupport::TempDir program;
    MakeBeforePictures(program);
    settings.Set("Survival", "SurvivedRestart", "TwoPhase");
    StoreRoots(settings, {program.Path()});
    StoreStartTime(settings, 42);
    // Stored rows of other drives: a start would warn that the drives changed.
    settings.Set("WatchDrive", "d0", "1");
    settings.Set("WatchDir", "d0", "q:\\");
    MessageCapture boxes;
    FormFixture f(FormSetup{.drives = {{'c', DRIVE_FIXED}, {'d', DRIVE_FIXED}},
                            .programPath = program / "sentrix.exe",
                            .settings = &settings});
    ASSERT_EQ(f.form().RunState, tracking::RunState::Resumed);
    // The text after << is evaluated only when the check fails, and then there is a first message
    // to index.
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0].text;
    EXPECT_EQ(f.form().DescribeRun().watchList, core::WatchList{program.Path()});

    // The window's rows are only the defaults of a wizard never walked: a
    // close keeps the stored ones, and watches no drive it did not.
    f.form().Close();
    f.Pump();
    EXPECT_EQ(settings.Text("WatchDrive", "d0"), "1");
    EXPECT_EQ(settings.Text("WatchDir", "d0"), "q:\\");
    // The window has two rows, c and d, so a close that saved them would have created d1.
    EXPECT_FALSE(settings.Text("WatchDrive", "d1").has_value());
}

// The outputs are the stored run's, whichever front end began it, and not
// what the boxes of the report-name page ask for now: the strip names them.
TEST(ResumedRun, WritesTheOutputsItsStoreNamesAndTheStripNamesThem) {
    SettingsFixture settings;
    testsupport::TempDir program;
    MakeBeforePictures(program);
    settings.Set("Survival", "SurvivedRestart", "TwoPhase");
    settings.Set("Survival", "ReportName", program / "acme.rpt");
    settings.Set("Survival", "Json", program / "acme.json");
    settings.Set("Survival", "RedoReg", program / "redo.reg");
    settings.Set("Survival", "UndoReg", program / "undo.reg");
    settings.Set("Survival", "Capture", program / "copies");
    StoreStartTime(settings, 42);
    StoreRoots(settings, {program.Path()});
    // The boxes and the store differ on purpose: HTML is asked for by a box only, JSON by the
    // store only, and the undo file by both.
    settings.Set("Settings", "HtmlReport", "1");
    settings.Set("Settings", "UndoRegFile", "1");
    MessageCapture boxes;
    FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
    ASSERT_EQ(f.form().RunState, tracking::RunState::Resumed);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0].text;
    // The strip shortens the full paths to their last part and marks the capture target as a
    // folder. HTML is missing from it because the store does not name it.
    EXPECT_EQ(f.form().Text(kIdStatusLabel2),
              "in two-phase mode.\nAlso written: acme.json, redo.reg, undo.reg, folder copies");
    const tracking::RunDescription run = f.form().DescribeRun();
    EXPECT_EQ(run.jsonName, program / "acme.json");
    EXPECT_EQ(run.htmlName, "");
    EXPECT_EQ(run.redoRegName, program / "redo.reg");
    EXPECT_EQ(run.undoRegName, program / "undo.reg");
    EXPECT_EQ(run.captureFolder, program / "copies");
    // The boxes stay as they were, for the next run of the wizard.
    f.form().Close();
    f.Pump();
    EXPECT_EQ(settings.Text("Settings", "HtmlReport"), "1");
    // The run writes JSON, yet no JsonReport choice appears: the outputs of a resumed run do not
    // leak into the wizard's stored choices.
    EXPECT_FALSE(settings.Text("Settings", "JsonReport").has_value());
}

// Both passes start from the same stored run and differ only in how the window is left. Each
// expectation uses !abort, so the close has to keep exactly what the abort removes.
TEST(ResumedRun, ClosedAtTheStripItStaysStoredAndAbortDiscardsIt) {
    for (bool abort : {false, true}) {
        SCOPED_TRACE(abort);
        SettingsFixture settings;
        testsupport::TempDir program;
        MakeBeforePictures(program);
        settings.Set("Survival", "SurvivedRestart", "TwoPhase");
        StoreStartTime(settings, 42);
        StoreRoots(settings, {program.Path()});
        FormFixture f(FormSetup{.programPath = program / "sentrix.exe", .settings = &settings});
        ASSERT_EQ(f.form().RunState, tracking::RunState::Resumed);
        // The capture begins after the start-up, so it sees only messages that the close or the
        // abort shows. Neither may ask or warn.
        MessageCapture boxes;
        if (abort)
            f.Click(kIdBtnAbort);
        else
            f.form().Close();
        f.Pump();
        // The abort flag outlives the form. It is cleared on both passes so that an abort here
        // cannot carry over into later tests.
        core::ResetAbortFlagForTesting();
        EXPECT_TRUE(boxes.messages.empty());
        EXPECT_FALSE(IsWindow(f.form().Handle()));
        EXPECT_EQ(settings.SectionExists("Survival"), !abort);
        EXPECT_EQ(core::IsExistingFile(program / "Sentrx$$.$$1"), !abort);
    }
}

// The marker decides, not the presence of the section: with "NO" stored, the left-over description
// is ignored and the wizard opens on its first page with an empty box.
TEST(ResumedRun, ANormalStartFindsNoRun) {
    SettingsFixture settings;
    settings.Set("Survival", "SurvivedRestart", "NO");
    settings.Set("Survival", "Description", "Acme 2.0");
    FormFixture f(FormSetup{.programPath = kProgram, .settings = &settings});
    EXPECT_EQ(f.form().RunState, tracking::RunState::Wizard);
    EXPECT_EQ(f.form().NotebookMain().ActivePage(), kGetInfo);
    EXPECT_EQ(f.form().Text(kIdEditDescript), "");
}

// The shutdown message sent to a window in a given state.
class Shutdown : public ::testing::Test {
protected:
    // Each test calls this itself, so a loop can build a new form on each pass. The values are set
    // after the form is built: they stand for choices made in the window, and what is later found
    // in the settings was written by the shutdown.
    void Start() {
        f = std::make_unique<FormFixture>(
            FormSetup{.programPath = kProgram, .settings = &settings});
        w().SetText(kIdEditDescript, "Acme 2.0");
        w().SetText(kIdPanelReportName, "C:\\Reports\\acme.rpt");
        w().SetListItems(kIdLbIniFiles, {"C:\\ACME.INI"});
    }
    // SendMessage returns only after the window has handled the message, so the tests can check
    // the outcome without pumping.
    void EndSession(bool sessionEnds) { SendMessageA(w().Handle(), WM_ENDSESSION, sessionEnds, 0); }
    // The trailing space belongs to the value's name. The result is empty when no one-time start
    // is registered.
    std::optional<std::string> RunOnce() const {
        return testsupport::UserText(uitest::RunOnceKeyPathOf(settings), "Sentrix ");
    }

    // Valid only between Start() and a reset of f, since it dereferences the pointer unchecked.
    TForm1& w() { return f->form(); }

    // Declared before the form, which holds a pointer to it, so that the form is destroyed first.
    SettingsFixture settings;
    std::unique_ptr<FormFixture> f;
};

// A zero wParam means the session goes on after all. The message must then leave no trace even
// with an installation started: nothing stored, nothing saved, and the window still open.
TEST_F(Shutdown, ACancelledShutdownWritesNothing) {
    Start();
    w().RunState = tracking::RunState::InstallStarted;
    EndSession(false);
    EXPECT_FALSE(settings.SectionExists("Survival"));
    EXPECT_FALSE(RunOnce());
    EXPECT_FALSE(settings.Text("Settings", "First Time")) << "settings saved";
    EXPECT_TRUE(IsWindow(w().Handle()));
    EXPECT_EQ(f->programEnds, 0);
}

TEST_F(Shutdown, InTheWizardTheWindowClosesAndStoresNoRun) {
    Start();
    EndSession(true);
    EXPECT_FALSE(settings.SectionExists("Survival"));
    EXPECT_FALSE(RunOnce());
    // The close's own work: the choices saved.
    EXPECT_EQ(settings.Text("Settings", "First Time"), "0");
    // The watched files are the names of the registry values, not their data, so the names are
    // what is compared.
    EXPECT_EQ(settings.ValueNames("INI Files To Watch"), std::vector<std::string>{"C:\\ACME.INI"});
    EXPECT_FALSE(IsWindow(w().Handle()));
}

TEST_F(Shutdown, WithNothingToResumeTheWindowDoesWhatItsCloseDoes) {
    // A failed launch, a written report (state 7, or 6 after it: see below)
    // and a two-phase pause store no restart.
    for (int state : {3, 7, 8}) {
        SCOPED_TRACE(state);
        Start();
        w().RunState = static_cast<tracking::RunState>(state);
        EndSession(true);
        EXPECT_FALSE(RunOnce());
        // Only the marker is checked here, since it is what makes a later start resume.
        EXPECT_FALSE(settings.Text("Survival", "SurvivedRestart").has_value());
        EXPECT_EQ(settings.Text("Settings", "First Time"), "0");
        EXPECT_FALSE(IsWindow(w().Handle()));
        EXPECT_EQ(f->programEnds, 0);
        // The form goes before its key is deleted. Without the deletion, the "0" saved for state 3
        // would satisfy the check for states 7 and 8.
        f.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, settings.KeyPath().c_str());
    }
}

TEST_F(Shutdown, DuringARunTheRunIsStoredWithAQuotedOneTimeStart) {
    for (int state : {2, 4, 5, 6}) {
        SCOPED_TRACE(state);
        Start();
        w().RunState = static_cast<tracking::RunState>(state);
        w().ExeType = 3;
        // A first start shows 1, so a stored "0" proves that the window's own choice was saved and
        // not the default.
        w().TrackMode = 0;
        EndSession(true);
        // The quotes keep the path one argument when Windows runs the command; without them it
        // could be split at the space in "Program Files".
        EXPECT_EQ(RunOnce(), "\"" + std::string(kProgram) + "\"");
        EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), "YES");
        EXPECT_EQ(settings.Text("Survival", "Description"), "Acme 2.0");
        EXPECT_EQ(settings.Text("Survival", "ExeType"), "3");
        EXPECT_EQ(settings.Text("Survival", "ReportName"), "C:\\Reports\\acme.rpt");
        EXPECT_EQ(settings.Text("Settings", "TrackMode"), "0");
        // The run's own choices, which the resumed after-phase reads.
        EXPECT_EQ(settings.ValueNames("INI Files To Watch"),
                  std::vector<std::string>{"C:\\ACME.INI"});
        // Start() names no drives, so this root comes from the form setup's default drive.
        EXPECT_EQ(settings.Text("Survival", "WatchRoot1"), "c:\\");
        // Storing a run ends the program once, while a shutdown with nothing to resume leaves this
        // count at 0.
        EXPECT_EQ(f->programEnds, 1);
        // The one-time start is under a key of its own, so both keys are cleared after the form is
        // gone. Otherwise state 4 could pass on what state 2 had stored.
        f.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, settings.KeyPath().c_str());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, uitest::RunOnceKeyPathOf(settings).c_str());
    }
}

}  // namespace
