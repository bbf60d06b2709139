// The stored run against the real registry: the "Survival" section read from
// a table of stored states, the two-phase pause, the shutdown store and the
// RunOnce entry.

#include "tracking/settings/stored_run.h"
#include "core/handles.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/temp_dir.h"
#include "tracking/settings/end_session.h"
#include "tracking/settings/resumed_run.h"
#include "tracking/settings/run_once.h"
#include "tracking/settings/settings.h"
#include "tracking/settings/settings_load.h"
#include "tracking/model/work_file_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using tracking::ResumeKind;

namespace {

// Splits the 64-bit tick count over the two 32-bit halves, low half first as FILETIME declares
// them: 0x01D0000012345678 gives low 0x12345678 and high 0x01D00000.
FILETIME Time(uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The inverse of Time(). The high half is widened to 64 bits before the shift, because shifting a
// 32-bit DWORD by 32 is undefined.
uint64_t Ticks(const FILETIME& time) {
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// GoogleTest builds a new object for each test, so the settings fixture is set up and torn down
// around every one of them.
class StoredRunTest : public ::testing::Test {
protected:
    // Turns a section name into a path below the fixture's parent key. KeyPath() must lie under
    // ParentPath(): for a parent "A\B" and a key "A\B\C" the + 1 skips the backslash, and
    // "Survival" becomes "C\Survival".
    std::string Relative(const std::string& section) const {
        return fixture.KeyPath().substr(fixture.ParentPath().size() + 1) + "\\" + section;
    }
    // Goes through the parent key so that the value type can be given; the tests need a raw
    // REG_BINARY StartTime, of the right size and of a wrong one.
    void SetBinary(const std::string& name, std::string_view bytes) const {
        fixture.Parent().SetValue(Relative("Survival"), name, REG_BINARY, bytes);
    }

    testsupport::SettingsFixture fixture;
};

// Each row stores some values, reads them back and compares the whole result. The expected fields
// of values a row leaves out are thus the defaults of ReadStoredRun.
TEST_F(StoredRunTest, SurvivalValuesReadWithTheirDefaults) {
    struct Case {
        // A name left out of the map is not written at all, which differs from a name stored with
        // empty text: no marker means no run, an empty marker reads as TwoPhase.
        std::map<std::string, std::string> texts;  // "Survival" values
        bool startTime;                            // an 8-byte StartTime of 0x0102030405060708
        ResumeKind kind;
        std::string description, reportName;
        // -1 stands for no usable type: it is expected both when ExeType is absent and when its
        // text is no number, such as "DOS". Hexadecimal text counts as a number, so "0x6" gives 6.
        int32_t exeType;
        uint64_t ticks;
    };
    const std::string full = "C:\\R.RPT";
    const Case cases[] = {
        {{}, false, ResumeKind::None, "", "", -1, 0},
        {{{"SurvivedRestart", "NO"}, {"Description", "d"}},
         true,
         ResumeKind::None,
         "d",
         "",
         -1,
         0x0102030405060708},
        {{{"SurvivedRestart", "YES"},
          {"Description", "Acme"},
          {"ExeType", "4"},
          {"ReportName", full}},
         true,
         ResumeKind::Restart,
         "Acme",
         full,
         4,
         0x0102030405060708},
        {{{"SurvivedRestart", "TwoPhase"}, {"ReportName", full}},
         true,
         ResumeKind::TwoPhase,
         "",
         full,
         -1,
         0x0102030405060708},
        // Only exactly "YES" is a restart, only exactly "NO" no run.
        {{{"SurvivedRestart", "yes"}}, false, ResumeKind::TwoPhase, "", "", -1, 0},
        {{{"SurvivedRestart", "No"}}, false, ResumeKind::TwoPhase, "", "", -1, 0},
        {{{"SurvivedRestart", ""}}, false, ResumeKind::TwoPhase, "", "", -1, 0},
        {{{"SurvivedRestart", "YES "}, {"ExeType", "0x6"}},
         false,
         ResumeKind::TwoPhase,
         "",
         "",
         6,
         0},
        {{{"SurvivedRestart", "YES"}, {"ExeType", "DOS"}},
         false,
         ResumeKind::Restart,
         "",
         "",
         -1,
         0},
        // Without the marker the other values do not make a run.
        {{{"Description", "x"}, {"ExeType", "5"}},
         true,
         ResumeKind::None,
         "x",
         "",
         5,
         0x0102030405060708},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        tracking::SettingsKey key(fixture.KeyPath());
        // Without this, values of the row before would leak into the next: the "Acme" of the
        // Restart row would show up in the TwoPhase row, which expects no description.
        tracking::EraseStoredRun(key);
        for (const auto& [name, text] : c.texts) fixture.Set("Survival", name, text);
        // The bytes are in little-endian order, lowest first, so 08 07 ... 01 reads back as
        // 0x0102030405060708. Eight different bytes make a swapped half or a reversed order
        // visible.
        if (c.startTime) SetBinary("StartTime", std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
        tracking::StoredRun run = tracking::ReadStoredRun(key);
        EXPECT_EQ(run.Kind(), c.kind);
        EXPECT_EQ(run.description, c.description);
        EXPECT_EQ(run.reportName, c.reportName);
        EXPECT_EQ(run.exeType, c.exeType);
        EXPECT_EQ(Ticks(run.startTime), c.ticks);
    }
}

// Four bytes are not taken as the low half of a time, which would give 0x04030201; the value as a
// whole is dropped and the time stays zero.
TEST_F(StoredRunTest, AStartTimeOfAnotherSizeReadsAsZero) {
    fixture.Set("Survival", "SurvivedRestart", "TwoPhase");
    SetBinary("StartTime", std::string("\x01\x02\x03\x04", 4));
    tracking::SettingsKey key(fixture.KeyPath());
    EXPECT_EQ(Ticks(tracking::ReadStoredRun(key).startTime), 0u);
}

// The wording is compared to the letter, with the two blanks inside the caption. Caption and
// detail are shown as one sentence, "Sentrix  restarted in two-phase mode.", which the tests of
// the console program look for.
TEST(ResumeStatus, WordingByMarker) {
    EXPECT_EQ(tracking::ResumeDetail(ResumeKind::Restart), "because Windows restarted.");
    EXPECT_EQ(tracking::ResumeDetail(ResumeKind::TwoPhase), "in two-phase mode.");
    EXPECT_EQ(tracking::kResumeCaption, "Sentrix  restarted");
}

// Returns a new description on each call, so a test may change its copy and still compare with an
// untouched AcmeRun().
tracking::RunDescription AcmeRun() {
    tracking::RunDescription run;
    run.watchList = {"C:\\Work", "z:\\"};
    run.iniFiles = {"C:\\ACME.INI", "C:\\WINDOWS\\WIN.INI"};
    run.ignoreList = {"HKEY_LOCAL_MACHINE\\ENUM\\ROOT"};
    run.trackMode = 0;
    run.exeType = 5;
    // Both halves are non-zero and differ, so a store that lost or swapped one of them would not
    // read back equal.
    run.startTime = Time(0x01D0000012345678);
    run.reportName = "C:\\Sentrix\\0003.RPT";
    run.description = "Acme 2.0";
    return run;
}

TEST_F(StoredRunTest, AStoredRunHoldsEverythingItsAfterPhaseReadsAndEraseRemovesOnlySurvival) {
    // Bit 0 of the mask is drive A:, so bits 2 and 25 are C: and Z:. That makes two rows, stored
    // below as d0 and d1.
    std::vector<tracking::DriveRow> rows = tracking::MakeDriveRows(
        (1ul << 2) | (1ul << 25), [](const std::string&) { return unsigned{DRIVE_FIXED}; });
    // Only the C: row becomes a folder row; it is stored as "2" with its folder. The Z: row keeps
    // the state it was made with, stored as "1".
    rows[0].state = tracking::kDriveDir;
    rows[0].folder = "C:\\Work";
    tracking::SettingsKey key(fixture.KeyPath());
    // The type passed as an argument decides, not the one in the description: with nullopt no
    // ExeType is written although AcmeRun() holds 5, and reading gives -1.
    tracking::StoreRun(key, tracking::kTwoPhaseMarker, AcmeRun(), std::nullopt, rows);

    EXPECT_EQ(fixture.Text("Survival", "SurvivedRestart"), "TwoPhase");
    EXPECT_EQ(fixture.Text("Survival", "Description"), "Acme 2.0");
    EXPECT_EQ(fixture.Text("Survival", "ReportName"), "C:\\Sentrix\\0003.RPT");
    EXPECT_FALSE(fixture.Text("Survival", "ExeType").has_value());
    // A run that started no install program stores none.
    EXPECT_FALSE(fixture.Text("Survival", "InstallProgram").has_value());
    EXPECT_EQ(fixture.Text("Settings", "TrackMode"), "0");
    EXPECT_EQ(fixture.Text("Settings", "First Time"), "0");
    // Both lists keep their entries as the names of registry values, not as data, so the names are
    // what is compared.
    EXPECT_EQ(fixture.ValueNames("INI Files To Watch"), AcmeRun().iniFiles);
    EXPECT_EQ(fixture.ValueNames("Keys To Ignore"), AcmeRun().ignoreList);
    EXPECT_EQ(fixture.Text("WatchDrive", "d0"), "2");
    EXPECT_EQ(fixture.Text("WatchDir", "d0"), "C:\\Work");
    EXPECT_EQ(fixture.Text("WatchDrive", "d1"), "1");

    tracking::StoredRun run = tracking::ReadStoredRun(key);
    EXPECT_EQ(run.Kind(), ResumeKind::TwoPhase);
    EXPECT_EQ(run.exeType, -1);
    EXPECT_TRUE(run.hasStartTime);
    EXPECT_EQ(Ticks(run.startTime), 0x01D0000012345678u);
    // ASSERT rather than EXPECT, because the next check dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(run.watchRoots.has_value());
    EXPECT_EQ(*run.watchRoots, AcmeRun().watchList);
    EXPECT_FALSE(run.watchRootsIncomplete);
    EXPECT_TRUE(tracking::StoredRunIn(fixture.KeyPath()));

    tracking::EraseStoredRun(key);
    EXPECT_FALSE(fixture.SectionExists("Survival"));
    // The user's choices outlive the run: erasing takes away the marker and the run's own values,
    // while the settings for the next run stay.
    EXPECT_EQ(fixture.Text("Settings", "TrackMode"), "0");
    EXPECT_EQ(tracking::ReadStoredRun(key).Kind(), ResumeKind::None);
    EXPECT_FALSE(tracking::StoredRunIn(fixture.KeyPath()));
}

// One resume for `after` and the window: the roots, the install program and
// every output are the stored run's, the lists are the loaded ones; a run
// stored without its roots over drives that changed cannot be finished.
TEST_F(StoredRunTest, AResumedRunHasTheStoredRootsInstallProgramAndOutputs) {
    testsupport::TempDir dir;
    const std::string programDir = dir.Path() + "\\";
    tracking::RunDescription run = AcmeRun();
    // Resuming checks that the watched folders exist, so the run watches a real one instead of the
    // C:\Work of AcmeRun().
    run.watchList = {dir.Path()};
    run.installProgram = "C:\\SETUP.EXE /Q";
    run.jsonName = "C:\\R\\a.json";
    run.htmlName = "C:\\R\\a.html";
    run.redoRegName = "C:\\R\\redo.reg";
    run.undoRegName = "C:\\R\\undo.reg";
    run.captureFolder = "C:\\R\\copies";
    // These rows are left as they were made and never name the temporary folder, so a watch list
    // that comes back right can only have come from the stored roots.
    const std::vector<tracking::DriveRow> rows = tracking::MakeDriveRows(
        (1ul << 2) | (1ul << 25), [](const std::string&) { return unsigned{DRIVE_FIXED}; });
    tracking::SettingsKey key(fixture.KeyPath());
    tracking::StoreRun(key, tracking::kTwoPhaseMarker, run, std::nullopt, rows);
    tracking::LoadedChoices choices = tracking::LoadChoices(key, rows, "C:\\WINDOWS\\", true);
    // The names of the work files follow from the program's folder and the INI list. The loaded
    // list is used, as it is the one ResumeStoredRun gets.
    const tracking::WorkFileSet files = tracking::MakeWorkFileSet(programDir, choices.iniFiles);
    // An empty file is enough, since resuming asks only for the picture's presence. Track mode 0
    // needs no directory picture, so the registry's is the only one made. The handle is declared
    // after the TempDir and so closes before the folder is removed.
    core::FileHandle picture(::CreateFileA(files.registry[tracking::kBefore].c_str(), GENERIC_WRITE,
                                           0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(picture.Valid());
    const tracking::StoredRun stored = tracking::ReadStoredRun(key);

    tracking::ResumedRun resumed = tracking::ResumeStoredRun(stored, choices, programDir);
    EXPECT_EQ(resumed.whyNot, "");
    const tracking::RunDescription& back = resumed.run;
    EXPECT_EQ(back.watchList, run.watchList);
    EXPECT_EQ(back.installProgram, run.installProgram);
    EXPECT_EQ(back.reportName, run.reportName);
    EXPECT_EQ(back.description, run.description);
    EXPECT_EQ(Ticks(back.startTime), Ticks(run.startTime));
    EXPECT_EQ(back.trackMode, run.trackMode);
    EXPECT_EQ(back.iniFiles, choices.iniFiles);
    EXPECT_EQ(back.ignoreList, run.ignoreList);
    EXPECT_EQ(back.jsonName, run.jsonName);
    EXPECT_EQ(back.htmlName, run.htmlName);
    EXPECT_EQ(back.redoRegName, run.redoRegName);
    EXPECT_EQ(back.undoRegName, run.undoRegName);
    EXPECT_EQ(back.captureFolder, run.captureFolder);
    EXPECT_EQ(resumed.files.registry[tracking::kBefore], files.registry[tracking::kBefore]);

    // A copy that lacks only its roots. The resume must refuse it rather than fall back on the
    // drive rows, which no longer describe what was watched.
    tracking::StoredRun rootless = stored;
    rootless.watchRoots.reset();
    choices.drivesUnchanged = false;
    EXPECT_EQ(tracking::ResumeStoredRun(rootless, choices, programDir).whyNot,
              "the drives have changed since it was stored, so its watched drives and folders "
              "are unknown");
}

TEST_F(StoredRunTest, AStoreCutShortLeavesNoRunToResume) {
    // Written before the "Survival" values: a section that cannot be written
    // stops the store half-way.
    tracking::SettingsKey key(fixture.KeyPath());
    testsupport::ScopedRegistryKey settingsKey(HKEY_CURRENT_USER, fixture.KeyPath());
    settingsKey.CreateKey("Keys To Ignore");
    settingsKey.LockKey("Keys To Ignore");
    // The marker is among the last things written, so the exception leaves none behind. A marker
    // written first would let a later start resume a run whose lists are incomplete.
    EXPECT_THROW(tracking::StoreRun(key, tracking::kRestartMarker, AcmeRun(), 5, {}),
                 tracking::RegistryError);
    EXPECT_EQ(tracking::ReadStoredRun(key).Kind(), ResumeKind::None);
    EXPECT_FALSE(fixture.SectionExists("Survival"));
}

// Starts from a run that can be resumed and takes one thing away at a time, so that each refusal
// is tied to its own reason.
TEST_F(StoredRunTest, AStoredRunWithMissingPartsIsNotResumed) {
    testsupport::TempDir dir;
    const std::string programDir = dir.Path() + "\\";
    tracking::WorkFileSet files = tracking::MakeWorkFileSet(programDir, {});
    tracking::RunDescription run = AcmeRun();
    // This mode needs the directory picture as well as the registry's, so the absence of either
    // can be tested.
    run.trackMode = tracking::kTrackDiskContents;
    run.watchList = {dir.Path()};
    // ASSERT_TRUE returns only from the lambda, so after a failure the test goes on to its other
    // checks. The handle closes on return, which lets the files be deleted further down.
    auto make = [](const std::string& name) {
        core::FileHandle file(::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.Valid()) << name;
    };
    make(files.directory[tracking::kBefore]);
    make(files.registry[tracking::kBefore]);
    tracking::StoredRun stored;
    stored.marker = "YES";
    stored.hasStartTime = true;
    stored.watchRoots = run.watchList;
    stored.stampKind = tracking::kCurrentStampKind;
    // An empty text means that the run can be resumed. This check shows the starting point is
    // good; otherwise the reasons below could have another cause.
    EXPECT_EQ(tracking::WhyStoredRunCannotResume(stored, run, files), "");

    struct Case {
        const char* what;
        std::function<void(tracking::StoredRun&, tracking::RunDescription&)> spoil;
        std::string why;
    };
    const std::string gone = dir.Path() + "\\gone";
    for (const Case& c : {
             Case{"no StartTime", [](auto&s, auto&) { s.hasStartTime = false; },
                  "its start time is missing from the settings"},
             Case{"a counted root missing", [](auto&s, auto&) { s.watchRootsIncomplete = true; },
                  "its watched folders are missing from the settings"},
             Case{"a watched folder gone", [&](auto&, auto&r) { r.watchList.push_back(gone); },
                  "its watched folder " + gone + " is missing"},
             Case{"stored by an earlier version", [](auto&s, auto&) { s.stampKind = 0; },
                  "its before-picture " + files.directory[tracking::kBefore] +
                      " was recorded by another version of Sentrix, whose file stamps this "
                      "version cannot compare"},
         }) {
        SCOPED_TRACE(c.what);
        // Fresh copies keep the damage from adding up: a start time removed by the first case
        // would otherwise be missing in the later ones too.
        tracking::StoredRun s = stored;
        tracking::RunDescription r = run;
        c.spoil(s, r);
        EXPECT_EQ(tracking::WhyStoredRunCannotResume(s, r, files), c.why);
    }
    ::DeleteFileA(files.registry[tracking::kBefore].c_str());
    // From here on the steps build on one another: the registry picture is gone, then exeType 2
    // makes it unneeded, then the directory picture goes, then file-time mode makes that unneeded
    // too.
    EXPECT_EQ(tracking::WhyStoredRunCannotResume(stored, run, files),
              "its before-picture " + files.registry[tracking::kBefore] + " is missing");
    run.exeType = 2;  // a DOS program's run has no registry pictures
    EXPECT_EQ(tracking::WhyStoredRunCannotResume(stored, run, files), "");
    ::DeleteFileA(files.directory[tracking::kBefore].c_str());
    EXPECT_EQ(tracking::WhyStoredRunCannotResume(stored, run, files),
              "its before-picture " + files.directory[tracking::kBefore] + " is missing");
    run.trackMode = tracking::kTrackFileTime;  // no directory pictures in file-time mode
    EXPECT_EQ(tracking::WhyStoredRunCannotResume(stored, run, files), "");
}

// The count says two and one root is there. The list is still returned, but the flag marks it, and
// WhyStoredRunCannotResume refuses such a run instead of watching fewer folders than before.
TEST_F(StoredRunTest, WatchRootsCountedButMissingReadAsIncomplete) {
    fixture.Set("Survival", "SurvivedRestart", "YES");
    fixture.Set("Survival", "WatchRoots", "2");
    fixture.Set("Survival", "WatchRoot1", "C:\\Work");
    tracking::SettingsKey key(fixture.KeyPath());
    tracking::StoredRun run = tracking::ReadStoredRun(key);
    ASSERT_TRUE(run.watchRoots.has_value());
    EXPECT_TRUE(run.watchRootsIncomplete);
}

class EndSession : public StoredRunTest {
protected:
    // Plays one end of session for a run in the given state and returns what was done. Settings
    // and RunOnce entry both go below the fixture's keys, so the user's own logon list is not
    // touched.
    tracking::EndSessionWork Shutdown(bool sessionEnds, tracking::RunState state,
                                      bool reportWritten = false) {
        tracking::RunAtShutdown run;
        run.state = state;
        run.reportWritten = reportWritten;
        run.run = AcmeRun();
        run.run.reportName = "C:\\R.RPT";
        run.run.description = "Acme";
        run.run.startTime = Time(42);
        run.run.installProgram = "A:\\SETUP.EXE /Q";
        return tracking::StoreRunAtEndSession(sessionEnds, run, kProgram, fixture.KeyPath(),
                                              runOnce);
    }
    // Looks in each of the places a stored run would leave traces: the run itself, the settings
    // saved with it, and the RunOnce entry, whose name ends in a blank.
    bool NothingWritten() const {
        return !fixture.SectionExists("Survival") && !fixture.SectionExists("Settings") &&
               !testsupport::UserText(runOnce, "Sentrix ").has_value();
    }

    const std::string kProgram = "C:\\Program Files\\Sentrix\\sentrix.exe";
    // May use the fixture because the base class, which owns it, is constructed before the members
    // of this class.
    std::string runOnce = fixture.ParentPath() + "\\RunOnce";
};

// InstallStarted is a state that is stored when the session does end, so here only the false flag
// can be what prevents it.
TEST_F(EndSession, ACancelledShutdownWritesNothing) {
    EXPECT_EQ(Shutdown(false, tracking::RunState::InstallStarted), tracking::EndSessionWork::None);
    EXPECT_TRUE(NothingWritten());
}

// InstallEnded appears here with its report written, and in the next test without. The report
// decides: once it exists there is nothing left to resume.
TEST_F(EndSession, WithNothingToResumeNothingIsStored) {
    using tracking::RunState;
    struct Case {
        RunState state;
        bool reportWritten;
    };
    for (const Case& c :
         {Case{RunState::Wizard, false}, Case{RunState::BeforePhase, false},
          Case{RunState::LaunchFailed, false}, Case{RunState::ReportShown, true},
          Case{RunState::InstallEnded, true}, Case{RunState::TwoPhasePaused, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        EXPECT_EQ(Shutdown(true, c.state, c.reportWritten),
                  tracking::EndSessionWork::CloseTimeWork);
        EXPECT_TRUE(NothingWritten());
    }
}

TEST_F(EndSession, WhileAnInstallMayBeUnderWayTheRunAndAQuotedRunOnceEntryAreStored) {
    for (auto state : {tracking::RunState::InstallStarted, tracking::RunState::Resumed,
                       tracking::RunState::AfterPhase, tracking::RunState::InstallEnded}) {
        SCOPED_TRACE(static_cast<int>(state));
        EXPECT_EQ(Shutdown(true, state), tracking::EndSessionWork::RunStored);
        // The path holds a blank, so without the quotes Windows would first try "C:\Program" as
        // the program to start.
        EXPECT_EQ(testsupport::UserText(runOnce, "Sentrix "), "\"" + kProgram + "\"");
        EXPECT_FALSE(testsupport::UserText(runOnce, "Sentrix").has_value());
        EXPECT_EQ(fixture.Text("Settings", "TrackMode"), "0");
        EXPECT_EQ(fixture.Text("Survival", "SurvivedRestart"), "YES");
        EXPECT_EQ(fixture.Text("Survival", "Description"), "Acme");
        EXPECT_EQ(fixture.Text("Survival", "ExeType"), "5");
        EXPECT_EQ(fixture.Text("Survival", "ReportName"), "C:\\R.RPT");
        EXPECT_EQ(fixture.ValueNames("INI Files To Watch"), AcmeRun().iniFiles);
        tracking::SettingsKey key(fixture.KeyPath());
        const tracking::StoredRun stored = tracking::ReadStoredRun(key);
        EXPECT_EQ(Ticks(stored.startTime), 42u);
        // Compares two optionals, so a list that was not stored fails the check instead of being
        // dereferenced.
        EXPECT_EQ(stored.watchRoots, std::optional<core::WatchList>(AcmeRun().watchList));
        EXPECT_EQ(stored.installProgram, "A:\\SETUP.EXE /Q");
        // Clears "Survival" so that the next state cannot pass on the values this one left.
        tracking::EraseStoredRun(key);
    }
}

// Works on the user's real logon list, so the entry found there beforehand is kept and put back at
// the end.
TEST(RunOnce, TheEntryLandsInTheListWindowsRunsAtLogon) {
    const std::string list = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    std::optional<std::string> before = testsupport::UserText(list, "Sentrix ");
    tracking::RegisterRunOnce("C:\\Program Files\\Sentrix\\sentrix.exe");
    // EXPECT lets a mismatch go on to the restoring code below, which an ASSERT would skip.
    EXPECT_EQ(testsupport::UserText(list, "Sentrix "),
              "\"C:\\Program Files\\Sentrix\\sentrix.exe\"");
    core::RegKey key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, list.c_str(), 0, KEY_SET_VALUE, key.Receive()),
              ERROR_SUCCESS);
    // The size counts the terminating zero, as REG_SZ data must. With no earlier entry the new one
    // is deleted, or Windows would start that path at the next logon.
    if (before) {
        ::RegSetValueExA(key.Get(), "Sentrix ", 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(before->c_str()),
                         static_cast<DWORD>(before->size() + 1));
    } else {
        ::RegDeleteValueA(key.Get(), "Sentrix ");
    }
}

}  // namespace
