// The stored run against the real registry: the "Survival" section read from
// a table of stored states, the two-phase pause, the shutdown store and the
// RunOnce entry.

#include "tracking/stored_run.h"
#include "core/handles.h"
#include "tests/settings/settings_fixture.h"
#include "tracking/end_session.h"
#include "tracking/run_once.h"
#include "tracking/settings.h"

#include <gtest/gtest.h>

#include <map>

using tracking::ResumeKind;

namespace {

FILETIME Time(uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

uint64_t Ticks(const FILETIME& time) {
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

class StoredRunTest : public ::testing::Test {
protected:
    std::string Relative(const std::string& section) const {
        return fixture.KeyPath().substr(fixture.ParentPath().size() + 1) + "\\" + section;
    }
    void SetBinary(const std::string& name, std::string_view bytes) const {
        fixture.Parent().SetValue(Relative("Survival"), name, REG_BINARY, bytes);
    }

    testsupport::SettingsFixture fixture;
};

TEST_F(StoredRunTest, SurvivalValuesReadWithTheirDefaults) {
    struct Case {
        std::map<std::string, std::string> texts;  // "Survival" values
        bool startTime;                            // an 8-byte StartTime of 0x0102030405060708
        ResumeKind kind;
        std::string description, reportName;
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
        tracking::EraseStoredRun(key);
        for (const auto& [name, text] : c.texts) fixture.Set("Survival", name, text);
        if (c.startTime) SetBinary("StartTime", std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
        tracking::StoredRun run = tracking::ReadStoredRun(key);
        EXPECT_EQ(run.Kind(), c.kind);
        EXPECT_EQ(run.description, c.description);
        EXPECT_EQ(run.reportName, c.reportName);
        EXPECT_EQ(run.exeType, c.exeType);
        EXPECT_EQ(Ticks(run.startTime), c.ticks);
    }
}

TEST_F(StoredRunTest, AStartTimeOfAnotherSizeReadsAsZero) {
    fixture.Set("Survival", "SurvivedRestart", "TwoPhase");
    SetBinary("StartTime", std::string("\x01\x02\x03\x04", 4));
    tracking::SettingsKey key(fixture.KeyPath());
    EXPECT_EQ(Ticks(tracking::ReadStoredRun(key).startTime), 0u);
}

TEST(ResumeStatus, WordingByMarker) {
    EXPECT_EQ(tracking::ResumeDetail(ResumeKind::Restart), "because Windows restarted.");
    EXPECT_EQ(tracking::ResumeDetail(ResumeKind::TwoPhase), "in two-phase mode.");
    EXPECT_EQ(tracking::kResumeCaption, "Sentrix  restarted");
}

TEST_F(StoredRunTest, TwoPhasePauseStoresTheRunAndTheRowsAndEraseRemovesOnlySurvival) {
    std::vector<tracking::DriveRow> rows = tracking::MakeDriveRows(
        (1ul << 2) | (1ul << 25), [](const std::string&) { return unsigned{DRIVE_FIXED}; });
    rows[0].state = tracking::kDriveDir;
    rows[0].folder = "C:\\Work";
    rows[1].state = tracking::kDriveNo;
    tracking::SettingsKey key(fixture.KeyPath());
    tracking::StoreTwoPhasePause(key, "Acme 2.0", "C:\\Sentrix\\0003.RPT", Time(0x01D0000012345678),
                                 rows);

    EXPECT_EQ(fixture.Text("Survival", "SurvivedRestart"), "TwoPhase");
    EXPECT_EQ(fixture.Text("Survival", "Description"), "Acme 2.0");
    EXPECT_EQ(fixture.Text("Survival", "ReportName"), "C:\\Sentrix\\0003.RPT");
    EXPECT_FALSE(fixture.Text("Survival", "ExeType").has_value());
    EXPECT_EQ(fixture.Text("WatchDrive", "d0"), "2");
    EXPECT_EQ(fixture.Text("WatchDir", "d0"), "C:\\Work");
    EXPECT_EQ(fixture.Text("WatchDrive", "d1"), "0");
    EXPECT_EQ(fixture.Text("WatchDir", "d1"), "z:\\");

    tracking::StoredRun run = tracking::ReadStoredRun(key);
    EXPECT_EQ(run.Kind(), ResumeKind::TwoPhase);
    EXPECT_EQ(run.exeType, -1);
    EXPECT_EQ(Ticks(run.startTime), 0x01D0000012345678u);

    fixture.Set("Settings", "TrackMode", "0");
    tracking::EraseStoredRun(key);
    EXPECT_FALSE(fixture.SectionExists("Survival"));
    EXPECT_EQ(fixture.Text("Settings", "TrackMode"), "0");
    EXPECT_EQ(tracking::ReadStoredRun(key).Kind(), ResumeKind::None);
}

class EndSession : public StoredRunTest {
protected:
    tracking::EndSessionWork Shutdown(bool sessionEnds, tracking::RunState state) {
        tracking::RunAtShutdown run;
        run.state = state;
        run.trackMode = 0;
        run.description = "Acme";
        run.exeType = 5;
        run.reportName = "C:\\R.RPT";
        run.startTime = Time(42);
        return tracking::StoreRunAtEndSession(sessionEnds, run, kProgram, fixture.KeyPath(),
                                              runOnce);
    }
    bool NothingWritten() const {
        return !fixture.SectionExists("Survival") && !fixture.SectionExists("Settings") &&
               !testsupport::UserText(runOnce, "Sentrix ").has_value();
    }

    const std::string kProgram = "C:\\Program Files\\Sentrix\\sentrix.exe";
    std::string runOnce = fixture.ParentPath() + "\\RunOnce";
};

TEST_F(EndSession, ACancelledShutdownWritesNothing) {
    EXPECT_EQ(Shutdown(false, tracking::RunState::InstallStarted), tracking::EndSessionWork::None);
    EXPECT_TRUE(NothingWritten());
}

TEST_F(EndSession, BeforeTheInstallStartedNothingIsStored) {
    for (auto state : {tracking::RunState::Wizard, tracking::RunState::BeforePhase}) {
        EXPECT_EQ(Shutdown(true, state), tracking::EndSessionWork::CloseTimeWork);
        EXPECT_TRUE(NothingWritten());
    }
}

TEST_F(EndSession, FromStateTwoOnTheRunAndAQuotedRunOnceEntryAreStored) {
    for (auto state : {tracking::RunState::InstallStarted, tracking::RunState::AfterPhase,
                       tracking::RunState::TwoPhasePaused}) {
        SCOPED_TRACE(static_cast<int>(state));
        EXPECT_EQ(Shutdown(true, state), tracking::EndSessionWork::RunStored);
        EXPECT_EQ(testsupport::UserText(runOnce, "Sentrix "), "\"" + kProgram + "\"");
        EXPECT_FALSE(testsupport::UserText(runOnce, "Sentrix").has_value());
        EXPECT_EQ(fixture.Text("Settings", "TrackMode"), "0");
        EXPECT_EQ(fixture.Text("Survival", "SurvivedRestart"), "YES");
        EXPECT_EQ(fixture.Text("Survival", "Description"), "Acme");
        EXPECT_EQ(fixture.Text("Survival", "ExeType"), "5");
        EXPECT_EQ(fixture.Text("Survival", "ReportName"), "C:\\R.RPT");
        tracking::SettingsKey key(fixture.KeyPath());
        EXPECT_EQ(Ticks(tracking::ReadStoredRun(key).startTime), 42u);
        tracking::EraseStoredRun(key);
    }
}

TEST(RunOnce, TheEntryLandsInTheListWindowsRunsAtLogon) {
    const std::string list = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    std::optional<std::string> before = testsupport::UserText(list, "Sentrix ");
    tracking::RegisterRunOnce("C:\\Program Files\\Sentrix\\sentrix.exe");
    EXPECT_EQ(testsupport::UserText(list, "Sentrix "),
              "\"C:\\Program Files\\Sentrix\\sentrix.exe\"");
    core::RegKey key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, list.c_str(), 0, KEY_SET_VALUE, key.Receive()),
              ERROR_SUCCESS);
    if (before) {
        ::RegSetValueExA(key.Get(), "Sentrix ", 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(before->c_str()),
                         static_cast<DWORD>(before->size() + 1));
    } else {
        ::RegDeleteValueA(key.Get(), "Sentrix ");
    }
}

}  // namespace
