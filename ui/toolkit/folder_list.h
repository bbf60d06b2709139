#pragma once
// The folder tree list of one drive: the current folder's path from the drive
// root down, one item per level, then the current folder's subfolders. Opening
// an item (double click) makes it the current folder.

#include <windows.h>

#include <functional>
#include <string>

namespace toolkit {

inline constexpr int kFolderItemHeight = 16;

class FolderList {
public:
    // Drives the owner-drawn list box `listBox`.
    explicit FolderList(HWND listBox) : list_(listBox) {}

    // Shows `folder` and makes it the process's current folder. Raises
    // core::IoError when it cannot be made current (no disk in the drive, no
    // such folder); the list then stays as it was.
    void SetDirectory(const std::string& folder);
    // The current folder as a full path, as the system spells it ("C:\Windows").
    const std::string& Directory() const { return directory_; }
    // Makes the folder of item `index` current (a double click does it).
    void OpenItem(int index);

    // Runs after every change of the current folder.
    std::function<void()> onChange;

private:
    std::string ItemPath(int index) const;
    void Fill();

    HWND list_;
    std::string directory_;
    int depth_ = 0;  // items 0 to depth_ are the current folder's path
};

// Paints one item: indented by its level, with an open or closed folder.
void DrawFolderItem(const DRAWITEMSTRUCT& dis);

}  // namespace toolkit
