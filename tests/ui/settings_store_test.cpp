// The settings store through the real window, in-process, against a
// settings key of the test's own in the real registry: the first start, a
// saved and reloaded set of choices, the start-up warnings, stored numbers,
// the CleanRegistry switch, and the close's order.

#include "core/handles.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/form_fixture.h"
#include "ui/toolkit/application.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace ui;
using testsupport::MessageCapture;
using testsupport::SettingsFixture;
using uitest::DriveTable;
using uitest::FormFixture;
using uitest::FormSetup;

using Lines = std::vector<std::string>;

// Gives one entry per page from kOutputReport to kRegistryKeys, both included, in page order. The
// expected lists in the tests rely on that order: the first entry is the report page and the last
// the registry page.
std::vector<bool> SkipBoxStates(TForm1& w) {
    std::vector<bool> states;
    for (int page = kOutputReport; page <= kRegistryKeys; ++page)
        states.push_back(w.Checked(w.SkipBoxes[page]));
    return states;
}

// Binary mode keeps the line end as written; text mode would turn \r\n into \r\r\n. The stream
// closes at the end of the statement, so the file can be found at once.
void WriteFile(const std::string& path, const std::string& text = "[x]\r\n") {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsOnTheWindow, FirstStartCreatesTheKeyAndShowsTheDefaults) {
    SettingsFixture settings;
    MessageCapture boxes;
    // The radio buttons show file time before the load: the load decides.
    FormFixture f(FormSetup{.settings = &settings});
    TForm1& w = f.form();
    // The key is opened while the form is still up, before a close could have saved anything, so
    // it has to come from the start itself.
    core::RegKey key;
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, settings.KeyPath().c_str(), 0, KEY_READ, key.Receive()),
        ERROR_SUCCESS);
    EXPECT_EQ(w.ListItems(kIdLbIniFiles),
              (Lines{w.WindowsDir + "SYSTEM.INI", w.WindowsDir + "WIN.INI"}));
    EXPECT_EQ(w.ListItems(kIdLbRegistryKeys), (Lines{"HKEY_LOCAL_MACHINE\\ENUM\\ROOT"}));
    // Of the five pages, only the last one, the registry keys, is skipped at a first start.
    EXPECT_EQ(SkipBoxStates(w), (std::vector<bool>{false, false, false, false, true}));
    // The mode is held in the field, the two radio buttons and a label. They are checked together
    // because the load has to bring all of them to the same choice.
    EXPECT_EQ(w.TrackMode, 1);
    EXPECT_TRUE(w.Checked(kIdRBtnDiskContents));
    EXPECT_FALSE(w.Checked(kIdRBtnFileTime));
    EXPECT_EQ(w.Text(kIdFpTrackModeLabel), "Disk contents comparison");
    EXPECT_EQ(w.Text(kIdPanelReportName), "C:\\Program Files\\Sentrix\\0000.RPT");
    EXPECT_TRUE(boxes.messages.empty());
}

TEST(SettingsOnTheWindow, FirstStartDriveTestAppliesTheDefaultRowsOnlyToRowsFromA) {
    {
        // Rows a, b, c: the default folders a:\, b:\, c:\ match; every row NO.
        FormFixture f(
            DriveTable{{'a', DRIVE_REMOVABLE}, {'b', DRIVE_REMOVABLE}, {'c', DRIVE_FIXED}});
        // The letter is counted up from a, so row 2 gives c:\. The label's id is counted up in the
        // same way from that of row 0.
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(f.form().DriveState(row), kDriveNo) << row;
            EXPECT_EQ(f.form().Text(kIdDriveDirLabel0 + row), std::string(1, 'a' + row) + ":\\");
        }
    }
    {
        // Rows a, c: the test fails at row 1; the rows keep their own states.
        MessageCapture boxes;
        FormFixture f(DriveTable{{'a', DRIVE_REMOVABLE}, {'c', DRIVE_FIXED}});
        EXPECT_EQ(f.form().DriveState(0), kDriveNo);
        // With the default rows set aside, the drive's type decides: the fixed drive is watched
        // and the removable one is not.
        EXPECT_EQ(f.form().DriveState(1), kDriveYes);
        // A mismatch with the defaults is no change of drives, so a first start gives no warning
        // about it.
        EXPECT_TRUE(boxes.messages.empty());
    }
}

TEST(SettingsOnTheWindow, ChoicesMadeInOneStartAreThereAtTheNext) {
    SettingsFixture settings;
    testsupport::TempDir dir;
    const std::string ini = dir / "APP.INI";
    WriteFile(ini);
    // Rows 0, 1 and 2 are c, d and z. The test changes rows 0 and 2 and leaves row 1 as the
    // removable drive it starts as, NO.
    const DriveTable drives{{'c', DRIVE_FIXED}, {'d', DRIVE_REMOVABLE}, {'z', DRIVE_FIXED}};
    {
        // The first form lives in a block of its own, so it is gone before the second one reads
        // the same settings.
        FormFixture f(FormSetup{.drives = drives, .settings = &settings});
        TForm1& w = f.form();
        f.Click(kIdRBtnFileTime);
        w.SetListItems(kIdLbIniFiles, {});
        w.AddIniFile(ini);
        w.SetListItems(kIdLbRegistryKeys, {"HKEY_CURRENT_USER\\SOFTWARE\\X", "HKEY_USERS\\Y"});
        // The registry page's box starts checked, so all boxes are cleared first. The two set
        // afterwards are then the only ones on.
        f.CheckSkipBoxes(false);
        w.SetChecked(w.SkipBoxes[kTrackingStyle], true);
        w.SetChecked(w.SkipBoxes[kIniFiles], true);
        w.SetDriveState(0, kDriveDir);
        w.SetDriveDir(0, dir.Path());
        // The row of a fixed drive starts as YES, so NO is a real change that the next start has
        // to bring back.
        w.SetDriveState(2, kDriveNo);
        w.Close();
        // The close's saving has to be finished before the block ends and the stored values are
        // read.
        f.Pump();
    }
    EXPECT_EQ(settings.Text("Settings", "First Time"), "0");
    EXPECT_EQ(settings.Text("Settings", "TrackMode"), "0");
    // The section name is spelled in another case than in the other tests. Registry key names
    // ignore case, so it is the same key.
    EXPECT_EQ(settings.ValueNames("Ini Files to Watch"), (Lines{ini}));
    EXPECT_EQ(settings.Text("WatchDrive", "d0"), "2");
    EXPECT_EQ(settings.Text("WatchDir", "d0"), dir.Path());
    EXPECT_EQ(settings.Text("WatchDrive", "d2"), "0");

    // Set up after the first form, so that it captures only what the second start says.
    MessageCapture boxes;
    FormFixture f(FormSetup{.drives = drives, .settings = &settings});
    TForm1& w = f.form();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(w.TrackMode, 0);
    EXPECT_TRUE(w.Checked(kIdRBtnFileTime));
    EXPECT_EQ(w.Text(kIdFpTrackModeLabel), "File time comparison");
    EXPECT_EQ(w.ListItems(kIdLbIniFiles), (Lines{ini}));
    EXPECT_EQ(w.ListItems(kIdLbRegistryKeys),
              (Lines{"HKEY_CURRENT_USER\\SOFTWARE\\X", "HKEY_USERS\\Y"}));
    EXPECT_EQ(SkipBoxStates(w), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(w.DriveState(0), kDriveDir);
    EXPECT_EQ(w.Text(kIdDriveDirLabel0), dir.Path());
    EXPECT_EQ(w.DriveState(1), kDriveNo);
    EXPECT_EQ(w.DriveState(2), kDriveNo);
    // Row 0 gives its chosen folder and not the whole drive c:\, and the two NO rows add nothing.
    EXPECT_EQ(w.BuildWatchList(), (core::WatchList{dir.Path()}));
}

// A saved empty list has to be told from one never saved. If the second start took it for a first
// one, SYSTEM.INI and WIN.INI would be back.
TEST(SettingsOnTheWindow, AnEmptiedIniListStaysEmpty) {
    SettingsFixture settings;
    {
        FormFixture f(FormSetup{.settings = &settings});
        f.form().SetListItems(kIdLbIniFiles, {});
        f.form().Close();
        f.Pump();
    }
    FormFixture f(FormSetup{.settings = &settings});
    EXPECT_TRUE(f.form().ListItems(kIdLbIniFiles).empty());
}

TEST(SettingsOnTheWindow, AStoredIniFileThatIsGoneIsDroppedWithAWarning) {
    SettingsFixture settings;
    testsupport::TempDir dir;
    const std::string kept = dir / "KEPT.INI";
    const std::string gone = dir / "GONE.INI";
    WriteFile(kept);
    // Marks the settings as used before, so the stored lists are loaded in place of the first
    // start's defaults.
    settings.Set("Settings", "First Time", "0");
    // Matches the drive of the default setup. Without it, a warning about changed drives could
    // join the one expected here.
    settings.Set("WatchDir", "d0", "c:\\");
    settings.Set("INI Files To Watch", kept, "T");
    settings.Set("INI Files To Watch", gone, "T");
    MessageCapture boxes;
    FormFixture f(FormSetup{.settings = &settings});
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "The file " + gone +
                                          ", specified as an INI File for Sentrix  to Watch, "
                                          "does not exist!");
    // The box carries a Help button.
    EXPECT_TRUE(boxes.messages[0].flags & MB_HELP);
    EXPECT_EQ(f.form().ListItems(kIdLbIniFiles), (Lines{kept}));
}

TEST(SettingsOnTheWindow, ChangedDrivesWarnAndUnskipTheDrivePage) {
    SettingsFixture settings;
    settings.Set("Settings", "First Time", "0");
    settings.Set("Pages to skip", "DriveChoices", "1");
    settings.Set("WatchDir", "d0", "c:\\");
    settings.Set("WatchDrive", "d0", "0");
    // Row 1 was drive e when the choices were stored and is drive d now. That one difference makes
    // the stored drive choices void.
    settings.Set("WatchDir", "d1", "e:\\");
    settings.Set("WatchDrive", "d1", "1");
    MessageCapture boxes;
    FormFixture f(
        FormSetup{.drives = {{'c', DRIVE_FIXED}, {'d', DRIVE_FIXED}}, .settings = &settings});
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              "Available drives have changed. You will have to make your drive and directory "
              "choices again.");
    // The page was stored as skipped. It is unskipped so that the user passes through it and can
    // make the choices the warning asks for.
    EXPECT_FALSE(f.form().Checked(kIdCbSkipDriveChoices));
    // The rows keep their own states: both fixed drives watched.
    EXPECT_EQ(f.form().DriveState(0), kDriveYes);
    EXPECT_EQ(f.form().DriveState(1), kDriveYes);
}

TEST(SettingsOnTheWindow, StoredNumbersReadAsDecimalOrHexOrTheDefault) {
    // The same text is stored for both settings, each with its own range and default. "0X2" is too
    // large for the track mode, which falls back to 1, but is a valid drive state 2. "3" is out of
    // range for both and gives 1 and 0.
    const struct {
        const char* stored;
        int trackMode;
        int driveState;
    } cases[] = {
        {"0", 0, 0},       {"1", 1, 1}, {"0x0", 0, 0}, {"0X2", 1, 2},
        {"garbage", 1, 0}, {"", 1, 0},  {"-1", 1, 0},  {"3", 1, 0},
    };
    for (const auto& c : cases) {
        SettingsFixture settings;
        settings.Set("Settings", "First Time", "0");
        settings.Set("Settings", "TrackMode", c.stored);
        settings.Set("WatchDir", "d0", "c:\\");
        settings.Set("WatchDrive", "d0", c.stored);
        FormFixture f(FormSetup{.settings = &settings});
        EXPECT_EQ(f.form().TrackMode, c.trackMode) << c.stored;
        EXPECT_EQ(f.form().DriveState(0), c.driveState) << c.stored;
        // A state out of range is a plain NO row, shown and watched as one.
        EXPECT_EQ(f.form().Text(kIdDriveStateLabel0), tracking::DriveStateCaption(c.driveState))
            << c.stored;
        // Only state 0 leaves the watch list empty; states 1 and 2 each put something in it.
        EXPECT_EQ(f.form().BuildWatchList().empty(), c.driveState == 0) << c.stored;
    }
}

TEST(SettingsOnTheWindow, ManyMissingIniFilesGiveOneWarning) {
    SettingsFixture settings;
    settings.Set("Settings", "First Time", "0");
    settings.Set("WatchDir", "d0", "c:\\");
    settings.Set("INI Files To Watch", "", "T");  // the unnamed value names no file
    // Counting from 10 keeps the numbers at two digits, F10 to F34, so that their order as text is
    // also their order as numbers.
    for (int i = 0; i < 25; ++i)
        settings.Set("INI Files To Watch", "C:\\NOWHERE\\F" + std::to_string(10 + i) + ".INI", "T");
    MessageCapture boxes;
    FormFixture f(FormSetup{.settings = &settings});
    ASSERT_EQ(boxes.messages.size(), 1u);
    // A find result of 0 means that the message starts with this text.
    EXPECT_EQ(boxes.messages[0].text.find("These files, specified as INI Files for Sentrix  to "
                                          "Watch, do not exist:\nC:\\NOWHERE\\F10.INI\n"),
              0u)
        << boxes.messages[0].text;
    // Ten names are listed, F10 to F19, and 25 minus 10 leaves 15. The unnamed value is not
    // counted, or the rest would be 16.
    EXPECT_NE(boxes.messages[0].text.find("F19.INI\nand 15 more."), std::string::npos);
    EXPECT_TRUE(boxes.messages[0].flags & MB_HELP);
    EXPECT_TRUE(f.form().ListItems(kIdLbIniFiles).empty());
}

// A settings key that can be read but not written: the window opens on its
// choices, and the close reports the failed save instead of ending the program.
TEST(SettingsOnTheWindow, AReadOnlyKeyIsLoadedAndItsFailedSaveReported) {
    SettingsFixture settings;
    settings.Set("Settings", "First Time", "0");
    settings.Set("Settings", "TrackMode", "0");
    settings.Set("WatchDir", "d0", "c:\\");
    // Comes after the values are written, since nothing can be stored once the key is read-only.
    // It is also destroyed before the settings fixture, which then no longer has a read-only key
    // to deal with.
    testsupport::ReadOnlyKeyScope readOnly(HKEY_CURRENT_USER, settings.KeyPath());
    MessageCapture boxes;
    FormFixture f(FormSetup{.settings = &settings});
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(f.form().TrackMode, 0);
    f.form().Close();
    f.Pump();
    // One message for the whole save: the close does not go on to report each section that it
    // could not write.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "Failed to create key " + settings.KeyPath());
    EXPECT_TRUE(boxes.messages[0].flags & MB_ICONERROR);
}

TEST(SettingsOnTheWindow, CleanRegistryInAnyCaseDeletesOnlyTheMakersSubkeyAndSavesNothing) {
    for (const char* argument : {"CleanRegistry", "cleanregistry", "CLEANREGISTRY"}) {
        SettingsFixture settings;
        // The value sits one level down, so the switch has to delete a whole tree and not just an
        // empty key.
        settings.Parent().SetValue("Sentrx\\Sub", "v", REG_SZ, "x");
        // A choice under the settings key itself, next to the subkey that is deleted. It has to
        // survive both the deletion and the close.
        settings.Set("Pages to skip", "IniFiles", "1");
        FormFixture f(
            FormSetup{.commandLine = std::string("\"C:\\sentrix.exe\" ") + argument + " more",
                      .settings = &settings});
        EXPECT_TRUE(f.form().CleanRegistryFlag) << argument;
        core::RegKey sentrx;
        EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (settings.ParentPath() + "\\Sentrx").c_str(), 0,
                                KEY_READ, sentrx.Receive()),
                  ERROR_SUCCESS)
            << argument;
        f.form().Close();
        f.Pump();
        EXPECT_EQ(settings.Text("Pages to skip", "IniFiles"), "1") << argument;
        // An ordinary close would have written this value, so its absence shows that nothing was
        // saved.
        EXPECT_FALSE(settings.Text("Settings", "First Time")) << argument;
        EXPECT_TRUE(f.help.empty()) << argument;
    }
}

// The switch counts only as the first argument after the program's path. Behind setup.exe it has
// no effect, and the subkey is still there.
TEST(SettingsOnTheWindow, CleanRegistryInSecondPlaceIsNotTheSwitch) {
    SettingsFixture settings;
    settings.Parent().SetValue("Sentrx", "v", REG_SZ, "x");
    FormFixture f(FormSetup{.commandLine = "\"C:\\sentrix.exe\" setup.exe CleanRegistry",
                            .settings = &settings});
    EXPECT_FALSE(f.form().CleanRegistryFlag);
    core::RegKey sentrx;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (settings.ParentPath() + "\\Sentrx").c_str(), 0,
                            KEY_READ, sentrx.Receive()),
              ERROR_SUCCESS);
}

TEST(SettingsOnTheWindow, DefaultReportNameIsTheFirstFreeNumber) {
    testsupport::TempDir dir;
    WriteFile(dir / "0000.RPT");
    WriteFile(dir / "0001.RPT");
    // The gap at 0002 is the point: the search takes the first unused number, not the one after
    // the highest, which would be 0004.
    WriteFile(dir / "0003.RPT");
    FormFixture f(FormSetup{.programPath = dir / "sentrix.exe"});
    EXPECT_EQ(f.form().Text(kIdPanelReportName), dir / "0002.RPT");
}

TEST(SettingsOnTheWindow, AReportNameOnlyOnAFixedOrNetworkDriveEnablesNext) {
    FormFixture f(DriveTable{{'a', DRIVE_REMOVABLE},
                             {'c', DRIVE_FIXED},
                             {'d', DRIVE_CDROM},
                             {'n', DRIVE_REMOTE},
                             {'r', DRIVE_RAMDISK}});
    // The form has to be on the report page, so that the state of Next depends on the report name.
    f.WalkTo(kOutputReport);
    // The drive letters are matched in either case, as C: and N: show. The \\server name is
    // refused although it is on a network, since it has no drive letter to look up.
    const struct {
        const char* name;
        bool next;
    } cases[] = {
        {"a:\\R.RPT", false}, {"C:\\Reports\\R.RPT", true}, {"d:\\R.RPT", false},
        {"N:\\R.RPT", true},  {"r:\\R.RPT", false},         {"\\\\server\\share\\R.RPT", false},
    };
    for (const auto& c : cases) {
        f.form().ReportNameChosen(c.name);
        // A refused name is still shown; only Next tells that it cannot be used.
        EXPECT_EQ(f.form().Text(kIdPanelReportName), c.name);
        EXPECT_EQ(f.form().Enabled(kIdBtnNext), c.next) << c.name;
    }
}

TEST(SettingsOnTheWindow, DeleteSelectsTheItemNowInItsPlace) {
    FormFixture f;
    TForm1& w = f.form();
    w.SetListItems(kIdLbIniFiles, {"C:\\A.INI", "C:\\B.INI", "C:\\C.INI"});
    w.AddIniFile("C:\\B.INI");  // listed once more
    EXPECT_EQ(w.ListItems(kIdLbIniFiles),
              (Lines{"C:\\A.INI", "C:\\B.INI", "C:\\B.INI", "C:\\C.INI"}));
    HWND list = w.Item(kIdLbIniFiles);
    f.Click(kIdBtnDelIni);  // no selection: nothing happens
    EXPECT_EQ(w.ListItems(kIdLbIniFiles).size(), 4u);
    // Selects the first of the two B entries. Once it is deleted, the other B moves up to index 1
    // and is selected there.
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    w.btnDelINIClick();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    w.btnDelINIClick();  // the last one: the new last is selected
    EXPECT_EQ(w.ListItems(kIdLbIniFiles), (Lines{"C:\\A.INI", "C:\\B.INI"}));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    // The two calls run without a selection being set between them. The first deletes B and has to
    // leave A selected, or the second would find no selection and delete nothing.
    w.btnDelINIClick();
    w.btnDelINIClick();
    EXPECT_TRUE(w.ListItems(kIdLbIniFiles).empty());
    // An empty list has no item to select, which the list box reports as LB_ERR.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

}  // namespace
