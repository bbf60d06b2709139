// The drive rows from a table of drive kinds, their cycle of states, the
// folder picker's OK and Cancel, and the watch list made of the rows.

#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_link.h"
#include "tests/ui/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;
using uitest::DriveTable;
using uitest::FormFixture;

struct Row {
    std::string caption;
    int top;
    int state;
    bool enabled;
    int help;
};

Row RowOf(TForm1& w, int i) {
    HWND box = w.Item(kIdScrollBox1);
    HWND button = GetDlgItem(box, kIdDriveButton0 + i);
    RECT r;
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    return {w.Text(kIdDriveButton0 + i), r.top, w.DriveState(i), IsWindowEnabled(button) != FALSE,
            w.Get(kIdDriveButton0 + i).helpContext};
}

// Posts a press of the picker's OK or Cancel, which its modal loop then runs.
void AnswerPicker(TDirListPop& picker, int button) {
    PostMessageA(picker.Handle(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(picker.Item(button)));
}

TEST(DriveRows, OneRowPerListedDriveWithItsStateByKind) {
    const DriveTable drives{{'a', DRIVE_REMOVABLE}, {'b', DRIVE_NO_ROOT_DIR}, {'c', DRIVE_FIXED},
                            {'d', DRIVE_CDROM},     {'e', DRIVE_UNKNOWN},     {'f', DRIVE_REMOTE}};
    FormFixture f(drives);
    TForm1& w = f.form();
    ASSERT_EQ(w.DriveRowCount(), 4);
    const Row expected[] = {
        {"a:\\", 8, kDriveNo, true, 52},
        {"c:\\", 36, kDriveYes, true, 56},
        {"d:\\", 64, kDriveNo, false, 52},
        {"f:\\", 92, kDriveNo, true, 52},
    };
    for (int i = 0; i < 4; ++i) {
        Row row = RowOf(w, i);
        EXPECT_EQ(row.caption, expected[i].caption);
        EXPECT_EQ(row.top, expected[i].top) << row.caption;
        EXPECT_EQ(row.state, expected[i].state) << row.caption;
        EXPECT_EQ(row.enabled, expected[i].enabled) << row.caption;
        EXPECT_EQ(row.help, expected[i].help) << row.caption;
        EXPECT_EQ(w.Text(kIdDriveDirLabel0 + i), expected[i].caption);
        EXPECT_EQ(w.Text(kIdDriveStateLabel0 + i), expected[i].state ? "YES" : "NO");
        EXPECT_EQ(w.Get(kIdDriveStateLabel0 + i).color,
                  expected[i].state ? RGB(0, 128, 0) : RGB(255, 0, 0));
    }
    EXPECT_EQ(w.BuildWatchList(), core::WatchList{"c:\\"});
}

TEST(DriveRows, RamDiskAndCdRomButtonsAreDisabled) {
    FormFixture f({{'c', DRIVE_FIXED}, {'r', DRIVE_RAMDISK}, {'s', DRIVE_CDROM}});
    EXPECT_FALSE(f.form().Enabled(kIdDriveButton0 + 1));
    EXPECT_FALSE(f.form().Enabled(kIdDriveButton0 + 2));
    EXPECT_EQ(f.form().DriveState(1), kDriveNo);
}

TEST(DriveRows, ClicksCycleNoYesAndBackWhenThePickerIsCancelled) {
    FormFixture f({{'a', DRIVE_REMOVABLE}, {'c', DRIVE_FIXED}});
    TForm1& w = f.form();
    f.WalkTo(kDriveChoices);
    // a: NO -> YES.
    w.DriveBtnClick(0);
    EXPECT_EQ(w.DriveState(0), kDriveYes);
    EXPECT_EQ(w.Text(kIdDriveStateLabel0), "YES");
    EXPECT_EQ(w.Get(kIdDriveButton0).helpContext, 56);
    EXPECT_EQ(w.BuildWatchList(), (core::WatchList{"a:\\", "c:\\"}));
    // c: YES -> DIR>, the picker opens at c:\ and is cancelled: back to NO.
    AnswerPicker(w.DirListPop(), kIdPickerCancel);
    w.DriveBtnClick(1);
    EXPECT_EQ(w.DriveState(1), kDriveNo);
    EXPECT_EQ(w.Text(kIdDriveStateLabel0 + 1), "NO");
    EXPECT_EQ(w.Get(kIdDriveButton0 + 1).helpContext, 52);
    EXPECT_EQ(w.Text(kIdDriveDirLabel0 + 1), "c:\\");
    EXPECT_STRCASEEQ(w.DirListPop().Directory().c_str(), "c:\\");
    // And YES again on the next click.
    w.DriveBtnClick(1);
    EXPECT_EQ(w.DriveState(1), kDriveYes);
    EXPECT_EQ(w.Text(kIdDriveDirLabel0 + 1), "c:\\");
}

TEST(DriveRows, PickerOkKeepsTheChosenFolderForTheWatchList) {
    FormFixture f({{'c', DRIVE_FIXED}});
    TForm1& w = f.form();
    f.WalkTo(kDriveChoices);
    TDirListPop& picker = w.DirListPop();
    // Inside the picker's loop: open the "windows" folder, then press OK.
    static HWND sList;
    sList = picker.Item(kIdDirectoryListBox1);
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto index = SendMessageA(sList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("windows"));
        SendMessageA(sList, LB_SETCURSEL, index, 0);
        SendMessageA(GetParent(sList), WM_COMMAND, MAKEWPARAM(kIdDirectoryListBox1, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(sList));
        HWND picker = GetParent(sList);
        PostMessageA(picker, WM_COMMAND, MAKEWPARAM(kIdPickerOk, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(picker, kIdPickerOk)));
    });
    w.DriveBtnClick(0);
    EXPECT_EQ(w.DriveState(0), kDriveDir);
    EXPECT_EQ(w.Text(kIdDriveStateLabel0), "DIR>");
    EXPECT_EQ(w.Get(kIdDriveStateLabel0).color, RGB(0, 0, 255));
    EXPECT_EQ(w.Get(kIdDriveButton0).helpContext, 57);
    EXPECT_STRCASEEQ(w.Text(kIdDriveDirLabel0).c_str(), "C:\\windows");
    EXPECT_STRCASEEQ(picker.Text(kIdPickerLabel1).c_str(), "C:\\windows");
    ASSERT_EQ(w.BuildWatchList().size(), 1u);
    EXPECT_STRCASEEQ(w.BuildWatchList()[0].c_str(), "C:\\windows");
    EXPECT_TRUE(w.Enabled(kIdBtnNext));
}

TEST(DriveRows, PickerSitsBesideTheRowsFolderLabel) {
    FormFixture f({{'c', DRIVE_FIXED}});
    TForm1& w = f.form();
    f.WalkTo(kDriveChoices);
    static RECT sPlace;
    static HWND sPicker;
    sPicker = w.DirListPop().Handle();
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        GetWindowRect(sPicker, &sPlace);
        PostMessageA(sPicker, WM_COMMAND, MAKEWPARAM(kIdPickerCancel, BN_CLICKED), 0);
    });
    w.DriveBtnClick(0);
    RECT window, client;
    GetWindowRect(w.Handle(), &window);
    GetClientRect(w.Handle(), &client);
    int frame = (window.bottom - window.top) - client.bottom;
    EXPECT_EQ(sPlace.left, 106 + window.left + 88);
    EXPECT_EQ(sPlace.top, 12 + 0 + 100 + window.top + frame - 4);
    RECT pc;
    GetClientRect(sPicker, &pc);
    EXPECT_EQ(pc.right, 234);
    EXPECT_EQ(pc.bottom, 181);
}

TEST(DriveRows, AnEmptyDriveGoesBackToNoWithoutAMessage) {
    // q: is listed as removable but has nothing behind it, like a drive without a disk.
    FormFixture f({{'c', DRIVE_FIXED}, {'q', DRIVE_REMOVABLE}});
    TForm1& w = f.form();
    testsupport::MessageCapture boxes;
    w.DriveBtnClick(1);  // NO -> YES
    w.DriveBtnClick(1);  // YES -> DIR>, which cannot open q:\ .
    EXPECT_EQ(w.DriveState(1), kDriveNo);
    EXPECT_EQ(w.Text(kIdDriveStateLabel0 + 1), "NO");
    EXPECT_EQ(w.Text(kIdDriveDirLabel0 + 1), "q:\\");
    EXPECT_EQ(w.Get(kIdDriveButton0 + 1).helpContext, 52);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_FALSE(IsWindowVisible(w.DirListPop().Handle()));
}

// Two rows on one folder under two drive letters (Z: is Wine's view of the
// Linux root): the run watches it once, and the window has a note for it.
TEST(DriveRows, OneFolderOnTwoRowsIsWatchedOnce) {
    testsupport::TempDir dir;
    const std::string viaZ = testsupport::ThroughDriveZ(dir.Path());
    ASSERT_FALSE(viaZ.empty()) << "not running under Wine";
    uitest::FormFixture f({{'c', DRIVE_FIXED}, {'z', DRIVE_FIXED}});
    ui::TForm1& w = f.form();
    w.SetDriveState(0, ui::kDriveDir);
    w.SetDriveDir(0, dir.Path());
    w.SetDriveState(1, ui::kDriveDir);
    w.SetDriveDir(1, viaZ);
    std::vector<std::string> notes;
    EXPECT_EQ(w.BuildWatchList(&notes), core::WatchList{dir.Path()});
    EXPECT_EQ(notes, std::vector<std::string>{viaZ + " is the same folder as " + dir.Path() +
                                              " and is watched once"});
    EXPECT_EQ(w.DescribeRun().watchList, core::WatchList{dir.Path()});
}

TEST(DriveRows, NextFollowsWhetherAnyRowIsWatched) {
    FormFixture f({{'a', DRIVE_REMOVABLE}, {'c', DRIVE_FIXED}});
    TForm1& w = f.form();
    f.WalkTo(kDriveChoices);
    EXPECT_TRUE(w.Enabled(kIdBtnNext));
    AnswerPicker(w.DirListPop(), kIdPickerCancel);
    w.DriveBtnClick(1);  // c: YES -> DIR> -> cancelled -> NO: nothing watched
    EXPECT_FALSE(w.Enabled(kIdBtnNext));
    EXPECT_TRUE(w.BuildWatchList().empty());
    w.DriveBtnClick(0);  // a: NO -> YES
    EXPECT_TRUE(w.Enabled(kIdBtnNext));
}

TEST(DriveRows, ArrivingWithNoWatchedRowLeavesNextDisabled) {
    FormFixture f({{'a', DRIVE_REMOVABLE}, {'d', DRIVE_CDROM}});
    // The default report lies on no drive of this table: its page, which
    // would refuse it, is skipped.
    f.form().SetChecked(kIdCbSkipReportName, true);
    f.WalkTo(kDriveChoices);
    EXPECT_FALSE(f.form().Enabled(kIdBtnNext));
}

TEST(DriveRows, ManyDrivesScrollTheBox) {
    DriveTable drives;
    for (char c = 'c'; c <= 'j'; ++c) drives[c] = DRIVE_FIXED;
    FormFixture f(drives);
    ASSERT_EQ(f.form().DriveRowCount(), 8);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(f.form().Item(kIdScrollBox1), SB_VERT, &si));
    EXPECT_GE(si.nMax + 1, 28 * 7 + 8 + 25);  // the last row's bottom
    EXPECT_LT(static_cast<int>(si.nPage), si.nMax + 1);
}

}  // namespace
