#pragma once
// TDirListPop, the folder picker of the DriveChoices page: the folder tree
// list of one drive with OK and Cancel.

#include "ui/toolkit/folder_list.h"
#include "ui/toolkit/form.h"

#include <memory>
#include <string>

namespace ui {

class TDirListPop : public toolkit::Form {
public:
    // Creates the picker, hidden, owned by `owner`.
    explicit TDirListPop(HWND owner);

    // Shows `folder` in the list and makes it the current folder; raises
    // core::IoError when the folder cannot be opened.
    void SetDirectory(const std::string& folder) { list_->SetDirectory(folder); }
    // The list's current folder, a full path.
    const std::string& Directory() const { return list_->Directory(); }
    toolkit::FolderList& DirectoryListBox1() { return *list_; }
    // Puts the window's top-left corner at screen position left, top.
    void MoveTo(int left, int top);

private:
    std::unique_ptr<toolkit::FolderList> list_;
};

}  // namespace ui
