// The settings pages' own dialogs through the real window: the report name
// chosen in the save dialog, INI files added in the open dialog and deleted
// from the list, and the list as the next start finds it.

#include "tests/support/temp_dir.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/file_dialog.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>

#include <fstream>

namespace e2e {
namespace {

using Lines = std::vector<std::string>;

TEST(SettingsDialogs, TheReportNameIsChosenInTheSaveDialog) {
    testsupport::TempDir dir;
    const std::string name = dir / "acme.rpt";
    SentrixWindow window;
    window.WalkTo(3);
    ChooseFile(OpenFileDialog(window, ui::kIdBtnSelect, "Choose Report Filename"), name);
    EXPECT_TRUE(HasText(window[ui::kIdPanelReportName], name));
    EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext]));
    EXPECT_TRUE(HoldsFocus(window[ui::kIdBtnNext]));
}

TEST(SettingsDialogs, IniFilesAddedAndDeletedAreSoAtTheNextStart) {
    testsupport::TempDir dir;
    const std::string ini = dir / "ACME.INI";
    std::ofstream(ini) << "[General]\r\nVersion=1\r\n";
    const Lines usual = UsualChoices().iniFiles;  // SYSTEM.INI, WIN.INI of the Windows folder
    ASSERT_EQ(usual.size(), 2u);
    {
        SentrixWindow window;
        window.WalkTo(6);
        ChooseFile(OpenFileDialog(window, ui::kIdBtnAddIni, "Select INI file"), ini);
        // A sorted list: the temporary folder comes before the Windows folder.
        EXPECT_EQ(uidriver::ItemsOf(window[ui::kIdLbIniFiles]), (Lines{ini, usual[0], usual[1]}));
        uidriver::SelectItem(window[ui::kIdLbIniFiles], usual[1]);
        uidriver::Click(window[ui::kIdBtnDelIni]);
        EXPECT_EQ(uidriver::ItemsOf(window[ui::kIdLbIniFiles]), (Lines{ini, usual[0]}));
        uidriver::CloseWindow(window.Main());
        window.Process().WaitForExit();
    }
    SentrixWindow again =
        SentrixWindow::OnStoredSettings("\"" + SentrixWindow::ProgramPath() + "\"");
    again.WalkTo(6);
    EXPECT_EQ(uidriver::ItemsOf(again[ui::kIdLbIniFiles]), (Lines{ini, usual[0]}));
}

}  // namespace
}  // namespace e2e
