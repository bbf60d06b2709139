// A run across two starts, in-process: the resume of a stored run at
// start-up, and the shutdown message in each state of the window.

#include "tests/settings/settings_fixture.h"
#include "tests/ui/form_fixture.h"
#include "tracking/exe_type.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ui;
using testsupport::SettingsFixture;
using uitest::FormFixture;
using uitest::FormSetup;

constexpr const char* kProgram = "C:\\Program Files\\Sentrix\\sentrix.exe";

void StoreStartTime(const SettingsFixture& settings, unsigned long long ticks) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &ticks, 8);
    settings.Parent().SetValue(
        settings.KeyPath().substr(settings.ParentPath().size() + 1) + "\\Survival", "StartTime",
        REG_BINARY, bytes);
}

unsigned long long Ticks(const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TEST(ResumedRun, TheWindowComesBackAsARunWhoseInstallerHasStarted) {
    struct Case {
        const char* marker;  // nullptr: "Survival" holds no marker
        const char* detail;
    };
    for (const Case& c :
         {Case{"YES", "because Windows restarted."}, Case{"TwoPhase", "in two-phase mode."},
          Case{"yes", "in two-phase mode."}}) {
        SCOPED_TRACE(c.marker);
        SettingsFixture settings;
        settings.Set("Survival", "SurvivedRestart", c.marker);
        settings.Set("Survival", "Description", "Acme 2.0");
        settings.Set("Survival", "ExeType", "3");
        settings.Set("Survival", "ReportName", "C:\\Reports\\acme.rpt");
        StoreStartTime(settings, 0x01DB0123456789ABull);

        FormFixture f(FormSetup{.programPath = kProgram, .settings = &settings});
        TForm1& w = f.form();
        EXPECT_EQ(w.RunState, 4);
        EXPECT_EQ(w.Text(kIdStatusLabel1), "Sentrix  restarted");
        EXPECT_EQ(w.Text(kIdStatusLabel2), c.detail);
        EXPECT_EQ(w.Text(kIdEditDescript), "Acme 2.0");
        EXPECT_EQ(w.ExeType, 3);
        EXPECT_EQ(w.Text(kIdFpProgTypeLabel), tracking::ExeTypeName(3));
        EXPECT_EQ(w.Text(kIdPanelReportName), "C:\\Reports\\acme.rpt");
        EXPECT_EQ(w.Text(kIdReportNameLabel), "C:\\Reports\\acme.rpt");
        EXPECT_EQ(Ticks(w.StartTime), 0x01DB0123456789ABull);
        EXPECT_FALSE(settings.SectionExists("Survival")) << "resumed more than once";

        // The status strip with "Install Done: &Report" ready.
        EXPECT_EQ(w.NotebookMain().ActivePage(), kInstalling);
        RECT client;
        GetClientRect(w.Handle(), &client);
        EXPECT_EQ(client.right, 326);
        EXPECT_EQ(client.bottom, 74);
        EXPECT_TRUE(GetWindowLongA(w.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(w.Enabled(kIdBtnDone));
        EXPECT_EQ(GetFocus(), w.Item(kIdBtnDone));
        EXPECT_EQ(w.Text(kIdBtnAbort), "Abort: No Report");
        EXPECT_EQ(w.Get(kIdBtnAbort).helpContext, 66);
        EXPECT_FALSE(w.Enabled(kIdBtnPrev) || w.Enabled(kIdBtnNext) || w.Enabled(kIdBtnFinish));
    }
}

TEST(ResumedRun, AStoredRunWithOnlyItsMarkerResumesWithTheDefaults) {
    SettingsFixture settings;
    settings.Set("Survival", "SurvivedRestart", "YES");
    FormFixture f(FormSetup{.programPath = kProgram, .settings = &settings});
    TForm1& w = f.form();
    EXPECT_EQ(w.RunState, 4);
    EXPECT_EQ(w.Text(kIdEditDescript), "");
    EXPECT_EQ(w.ExeType, -1);
    EXPECT_EQ(w.Text(kIdFpProgTypeLabel), tracking::ExeTypeName(-1));
    EXPECT_EQ(Ticks(w.StartTime), 0u);
    // The empty report name gives way to the first free default name.
    EXPECT_EQ(w.Text(kIdPanelReportName), "C:\\Program Files\\Sentrix\\0000.RPT");
}

TEST(ResumedRun, ANormalStartFindsNoRun) {
    SettingsFixture settings;
    settings.Set("Survival", "SurvivedRestart", "NO");
    settings.Set("Survival", "Description", "Acme 2.0");
    FormFixture f(FormSetup{.programPath = kProgram, .settings = &settings});
    EXPECT_EQ(f.form().RunState, 0);
    EXPECT_EQ(f.form().NotebookMain().ActivePage(), kGetInfo);
    EXPECT_EQ(f.form().Text(kIdEditDescript), "");
}

// The shutdown message sent to a window in a given state.
class Shutdown : public ::testing::Test {
protected:
    void Start() {
        f = std::make_unique<FormFixture>(
            FormSetup{.programPath = kProgram, .settings = &settings});
        w().SetText(kIdEditDescript, "Acme 2.0");
        w().SetText(kIdPanelReportName, "C:\\Reports\\acme.rpt");
        w().SetListItems(kIdLbIniFiles, {"C:\\ACME.INI"});
    }
    void EndSession(bool sessionEnds) { SendMessageA(w().Handle(), WM_ENDSESSION, sessionEnds, 0); }
    std::optional<std::string> RunOnce() const {
        return testsupport::UserText(uitest::RunOnceKeyPathOf(settings), "Sentrix ");
    }

    TForm1& w() { return f->form(); }

    SettingsFixture settings;
    std::unique_ptr<FormFixture> f;
};

TEST_F(Shutdown, ACancelledShutdownWritesNothing) {
    Start();
    w().RunState = 2;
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
    EXPECT_EQ(settings.ValueNames("INI Files To Watch"), std::vector<std::string>{"C:\\ACME.INI"});
    EXPECT_FALSE(IsWindow(w().Handle()));
}

TEST_F(Shutdown, DuringARunTheRunIsStoredWithAQuotedOneTimeStart) {
    for (int state : {2, 6, 8}) {
        SCOPED_TRACE(state);
        Start();
        w().RunState = static_cast<std::uint8_t>(state);
        w().ExeType = 3;
        w().TrackMode = 0;
        EndSession(true);
        EXPECT_EQ(RunOnce(), "\"" + std::string(kProgram) + "\"");
        EXPECT_EQ(settings.Text("Survival", "SurvivedRestart"), "YES");
        EXPECT_EQ(settings.Text("Survival", "Description"), "Acme 2.0");
        EXPECT_EQ(settings.Text("Survival", "ExeType"), "3");
        EXPECT_EQ(settings.Text("Survival", "ReportName"), "C:\\Reports\\acme.rpt");
        EXPECT_EQ(settings.Text("Settings", "TrackMode"), "0");
        // The run's own choices, which the resumed after-phase reads.
        EXPECT_EQ(settings.ValueNames("INI Files To Watch"),
                  std::vector<std::string>{"C:\\ACME.INI"});
        EXPECT_EQ(f->programEnds, 1);
        f.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, settings.KeyPath().c_str());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, uitest::RunOnceKeyPathOf(settings).c_str());
    }
}

}  // namespace
