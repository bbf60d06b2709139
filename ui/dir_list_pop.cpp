/*
 * Puts a folder list, a path label and two buttons into a modal form. The list holds the current
 * folder; each change it reports is copied to the label, and the caller reads the folder from the
 * list. OK and Cancel just set the modal result, so Cancel does not put an earlier folder back.
 */
#include "ui/dir_list_pop.h"

#include "ui/control_ids.h"
#include "ui/toolkit/glyphs.h"

namespace ui {

using toolkit::Kind;

TDirListPop::TDirListPop(HWND owner)
    : Form({.className = kPickerWindowClass,
            .title = kPickerWindowTitle,
            .clientWidth = 234,
            .clientHeight = 181,
            .fontFace = "Arial",
            .fontHeight = -13}) {
    CreateFormWindow(owner);
    const toolkit::ControlDesc controls[] = {
        {Kind::Panel, kIdPickerPanel1, 0, 0, 234, 181, "", 80, toolkit::kBackground},
        {Kind::Panel, kIdPickerPanel2, 8, 4, 217, 16, "", 76, toolkit::kBackground},
        {Kind::Label, kIdPickerLabel1, 8, 4, 213, 16, "", 0, toolkit::kNoWrap},
        {Kind::FolderList, kIdDirectoryListBox1, 8, 24, 217, 113, "", 77},
        {Kind::BitButton, kIdPickerOk, 144, 144, 81, 29, "OK", 79, toolkit::kDefault},
        {Kind::BitButton, kIdPickerCancel, 8, 144, 81, 29, "Cancel", 78, toolkit::kCancel},
    };
    for (const auto& desc : controls) Add(desc);
    SinkBackgrounds();
    // The folder label shortens a long path in its middle rather than cutting its end.
    HWND label = Item(kIdPickerLabel1);
    // The style is added to those already set, which must be kept.
    SetWindowLongPtrA(label, GWL_STYLE, GetWindowLongPtrA(label, GWL_STYLE) | SS_PATHELLIPSIS);

    Get(kIdPickerOk).glyph = toolkit::GlyphBitmap(toolkit::Glyph::Ok);
    Get(kIdPickerCancel).glyph = toolkit::GlyphBitmap(toolkit::Glyph::Cancel);
    Get(kIdPickerOk).onClick = [this] { SetModalResult(IDOK); };
    Get(kIdPickerCancel).onClick = [this] { SetModalResult(IDCANCEL); };

    // The list wraps an existing list box window, so it can be made only after the controls are
    // added.
    list_ = std::make_unique<toolkit::FolderList>(Item(kIdDirectoryListBox1));
    // Set before a caller can reach SetDirectory, so the label can follow from the first folder
    // on.
    list_->onChange = [this] { SetText(kIdPickerLabel1, list_->Directory()); };
    // The first click of a double click has already selected the row, so the current selection is
    // the one to open.
    Get(kIdDirectoryListBox1).onDoubleClick = [this] {
        list_->OpenItem(
            static_cast<int>(SendMessageA(Item(kIdDirectoryListBox1), LB_GETCURSEL, 0, 0)));
    };
}

void TDirListPop::MoveTo(int left, int top) {
    // The zero width and height are ignored because of SWP_NOSIZE; the other flags keep the
    // stacking order and the active window as they are.
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ui
