// The drive page through the real window: one row per drive of the system,
// the NO / YES / DIR> cycle with the folder picker, and Next enabled only
// while some row is watched.

#include "tests/ui_driver/wizard_map.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace e2e {
namespace {

using uidriver::Click;
using uidriver::Control;

// The root is also the text expected on the row's button and folder label, and the type decides
// the row's start state.
struct Drive {
    std::string root;  // "c:\"
    UINT type;
};

// The drives that get a row: removable, fixed, remote, CD-ROM and RAM disk.
std::vector<Drive> ListedDrives() {
    std::vector<Drive> drives;
    const DWORD mask = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i))) continue;
        const std::string root = std::string(1, static_cast<char>('a' + i)) + ":\\";
        const UINT type = ::GetDriveTypeA(root.c_str());
        // The type constants run without a gap from DRIVE_REMOVABLE (2) to DRIVE_RAMDISK (6), so
        // the range leaves out unknown types (0) and letters without a root (1).
        if (type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK) drives.push_back({root, type});
    }
    return drives;
}

struct Row {
    Control button, state, folder;
};

// Each kind of control has its own run of identifiers, so row 2 lies at each first identifier plus
// 2. The index is not checked here and must be below the row count.
Row RowOf(const SentrixWindow& window, int i) {
    return {window[ui::kIdDriveButton0 + i], window[ui::kIdDriveStateLabel0 + i],
            window[ui::kIdDriveDirLabel0 + i]};
}

int RowCount(const SentrixWindow& window) {
    int rows = 0;
    for (HWND child : uidriver::Descendants(window[ui::kIdScrollBox1].hwnd)) {
        const int id = ::GetDlgCtrlID(child);
        if (id >= ui::kIdDriveButton0 && id < ui::kIdDriveButton0 + ui::kMaxDriveRows) ++rows;
    }
    return rows;
}

// Clicks a YES row, which opens the picker; returns the picker.
Control ClickIntoPicker(const SentrixWindow& window, const Row& row) {
    uidriver::ClickToOpen(row.button);
    return uidriver::WaitForTopWindow(window.ProcessId(), ui::kPickerWindowClass,
                                      ui::kPickerWindowTitle);
}

void CloseWith(const Control& picker, int buttonId) {
    Click(uidriver::FindControl(picker, buttonId, buttonId == ui::kIdPickerOk ? "OK" : "Cancel"));
    // Without this wait a caller could read the row before the picker's answer has reached it.
    uidriver::WaitUntilGone(picker);
}

TEST(DriveRows, OneRowPerDriveInItsFirstStartState) {
    const std::vector<Drive> drives = ListedDrives();
    SentrixWindow window;
    window.WalkTo(5);
    // Fatal, because the loop below pairs drive i with row i and would look up rows that do not
    // exist if the counts differed.
    ASSERT_EQ(RowCount(window), static_cast<int>(drives.size()));
    for (size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(drives[i].root);
        const Row row = RowOf(window, static_cast<int>(i));
        EXPECT_TRUE(HasText(row.button, drives[i].root));
        EXPECT_TRUE(HasText(row.folder, drives[i].root));
        const bool fixed = drives[i].type == DRIVE_FIXED;
        EXPECT_TRUE(HasText(row.state, fixed ? "YES" : "NO"));
        // A remote or removable drive starts at NO but can be clicked; a CD-ROM or RAM disk starts
        // at NO and stays disabled.
        const bool clickable = drives[i].type != DRIVE_CDROM && drives[i].type != DRIVE_RAMDISK;
        EXPECT_TRUE(clickable ? IsUsable(row.button) : IsSeenDisabled(row.button));
    }
}

TEST(DriveRows, YesRowGoesToDirAndCancelInThePickerTurnsItToNo) {
    SentrixWindow window;
    window.WalkTo(5);
    const Row row = RowOf(window, 0);
    ASSERT_TRUE(HasText(row.state, "YES")) << "the first drive of Wine's prefix is fixed";
    const std::string root = uidriver::TextOf(row.button);

    const Control picker = ClickIntoPicker(window, row);
    EXPECT_TRUE(HasClientSize(picker, 234, 181));
    // The state changes as soon as the picker opens, before it is answered.
    EXPECT_TRUE(HasText(row.state, "DIR>"));
    EXPECT_FALSE(uidriver::IsEnabled(window.Main())) << "the picker is modal";
    CloseWith(picker, ui::kIdPickerCancel);

    EXPECT_TRUE(HasText(row.state, "NO"));
    EXPECT_TRUE(HasText(row.folder, root));
    // From NO the cycle goes straight to YES, so a plain click is enough and no picker is awaited.
    Click(row.button);
    EXPECT_TRUE(HasText(row.state, "YES"));
    EXPECT_TRUE(HasText(row.folder, root));
}

TEST(DriveRows, OkInThePickerKeepsDirWithThePickersFolder) {
    SentrixWindow window;
    window.WalkTo(5);
    const Row row = RowOf(window, 0);
    const Control picker = ClickIntoPicker(window, row);
    // Read while the picker is open, since its label is gone after OK.
    const std::string shown =
        uidriver::TextOf(uidriver::FindControl(picker, ui::kIdPickerLabel1, "Label1"));
    EXPECT_FALSE(shown.empty()) << "the picker names its current folder";
    CloseWith(picker, ui::kIdPickerOk);

    EXPECT_TRUE(HasText(row.state, "DIR>"));
    EXPECT_TRUE(HasText(row.folder, shown));
    EXPECT_TRUE(uidriver::IsEnabled(window.Main()));
}

TEST(DriveRows, NextIsEnabledOnlyWhileSomeRowIsWatched) {
    SentrixWindow window;
    window.WalkTo(5);
    const int rows = RowCount(window);
    for (int i = 0; i < rows; ++i) {
        const Row row = RowOf(window, i);
        // Rows that start at NO are left alone; a YES row has to pass through the picker, where
        // Cancel turns it to NO.
        if (uidriver::TextOf(row.state) == "YES") {
            CloseWith(ClickIntoPicker(window, row), ui::kIdPickerCancel);
        }
        ASSERT_TRUE(HasText(row.state, "NO"));
    }
    EXPECT_TRUE(IsSeenDisabled(window[ui::kIdBtnNext])) << "no drive is watched";

    for (int i = 0; i < rows; ++i) {
        const Row row = RowOf(window, i);
        // CD-ROM and RAM disk rows cannot be clicked. The first row that can be is enough, as a
        // single watched drive must enable Next.
        if (!uidriver::IsEnabled(row.button)) continue;
        Click(row.button);
        EXPECT_TRUE(HasText(row.state, "YES"));
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext]));
        break;
    }
}

}  // namespace
}  // namespace e2e
