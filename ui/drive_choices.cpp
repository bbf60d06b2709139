// The DriveChoices page of TForm1: the drive rows, their three states, the
// folder picker and the watch list made of them.

#include "ui/main_form.h"

#include "ui/toolkit/glyphs.h"
#include "ui/toolkit/scroll_box.h"
#include "ui/toolkit/text_extent.h"

#include "core/io_error.h"
#include "tracking/model/watched_once.h"

namespace ui {
namespace {

using toolkit::Glyph;
using toolkit::Kind;

Glyph GlyphOfDrive(UINT type) {
    switch (type) {
        case DRIVE_REMOVABLE:
            return Glyph::DriveRemovable;
        case DRIVE_REMOTE:
            return Glyph::DriveRemote;
        case DRIVE_CDROM:
            return Glyph::DriveCdRom;
        case DRIVE_RAMDISK:
            return Glyph::DriveRam;
        default:
            return Glyph::DriveFixed;
    }
}

// Switches the system's critical-error box off while it lives: a drive without
// a disk then fails quietly instead of asking the user to insert one.
class QuietDriveErrors {
public:
    QuietDriveErrors() : old_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietDriveErrors() { SetErrorMode(old_); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    UINT old_;
};

}  // namespace

void TForm1::BuildDriveRows() {
    drives_ = ListDrives(options_.drives);
    if (drives_.size() > kMaxDriveRows) drives_.resize(kMaxDriveRows);
    HWND box = Item(kIdScrollBox1);
    for (int i = 0; i < DriveRowCount(); ++i) {
        const std::string& root = drives_[i].root;
        int top = 28 * i;
        toolkit::Control& button =
            Add({Kind::BitButton, kIdDriveButton0 + i, 2, top + 8, 49, 25, root.c_str(), 52},
                nullptr, 0, box);
        button.tag = i;
        button.glyph = toolkit::GlyphBitmap(GlyphOfDrive(drives_[i].type));
        button.onClick = [this, i] { DriveBtnClick(i); };
        Add({Kind::Label, kIdDriveStateLabel0 + i, 58, top + 12, 40, 20, "", 0, toolkit::kBold},
            nullptr, 0, box);
        Add({Kind::Label, kIdDriveDirLabel0 + i, 106, top + 12, 0, 20, "", 0, toolkit::kNoWrap},
            nullptr, 0, box)
            .tag = i;
        SetDriveState(i, kDriveNo);
        // The system is asked once more, by the button's caption.
        switch (options_.drives.driveType(root)) {
            case DRIVE_FIXED:
                SetDriveState(i, kDriveYes);
                break;
            case DRIVE_REMOVABLE:
            case DRIVE_REMOTE:
                break;
            default:
                SetEnabled(kIdDriveButton0 + i, false);
                break;
        }
        SetDriveDir(i, root);
    }
    toolkit::UpdateScrollRange(box);
}

void TForm1::SetDriveState(int row, int state) {
    const DriveStateLook& look = LookOf(state);
    toolkit::Control& label = Get(kIdDriveStateLabel0 + row);
    label.tag = state;
    SetText(label.id, look.caption);
    SetColor(label.id, look.color);
    Get(kIdDriveButton0 + row).helpContext = look.helpContext;
}

void TForm1::SetDriveDir(int row, const std::string& text) {
    HWND label = Item(kIdDriveDirLabel0 + row);
    SetWindowTextA(label, text.c_str());
    // Sized to its text, as wide as the text is long.
    SetWindowPos(label, nullptr, 0, 0, toolkit::TextWidth(label, Font(), text), 20,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    toolkit::UpdateScrollRange(Item(kIdScrollBox1));
}

void TForm1::DriveBtnClick(int row) {
    int state = (DriveState(row) + 1) % 3;
    SetDriveState(row, state);
    const std::string root = Text(kIdDriveButton0 + row);
    if (state != kDriveDir) {
        SetDriveDir(row, root);
    } else {
        try {
            ShowPickerFor(row);
        } catch (const core::IoError&) {
            // The drive cannot be opened (no disk in it): back to NO, silently.
            SetDriveState(row, kDriveNo);
        }
    }
    EnableNextForDrives();
}

void TForm1::ShowPickerFor(int row) {
    {
        QuietDriveErrors quiet;
        DirListPop().SetDirectory(Text(kIdDriveDirLabel0 + row));
    }
    // Beside the row's folder label: its place in the scroll box, the scroll
    // box's place on the page, the window's place and its frame above the client area.
    RECT label, window, client;
    GetWindowRect(Item(kIdDriveDirLabel0 + row), &label);
    MapWindowPoints(nullptr, Item(kIdScrollBox1), reinterpret_cast<POINT*>(&label), 2);
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    RECT box;
    GetWindowRect(Item(kIdScrollBox1), &box);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&box), 2);
    int left = label.left + window.left + box.left;
    int top = label.top + /* NotebookSub's top */ 0 + box.top + window.top +
              ((window.bottom - window.top) - client.bottom) - 4;
    DirListPop().MoveTo(left, top);
    if (DirListPop().ShowModal() == IDOK) {
        SetDriveDir(row, DirListPop().Directory());
        Get(kIdDriveButton0 + row).helpContext = LookOf(kDriveDir).helpContext;
    } else {
        SetDriveState(row, kDriveNo);
    }
}

void TForm1::EnableNextForDrives() {
    bool watched = false;
    for (int i = 0; i < DriveRowCount(); ++i) watched = watched || DriveState(i) > 0;
    SetEnabled(kIdBtnNext, watched);
}

core::WatchList TForm1::BuildWatchList(std::vector<std::string>* notes) {
    core::WatchList list;
    for (int i = 0; i < DriveRowCount(); ++i)
        if (DriveState(i) > 0) list.push_back(Text(kIdDriveDirLabel0 + i));
    return tracking::WatchEachFolderOnce(list, notes);
}

}  // namespace ui
