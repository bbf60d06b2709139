/*
 * Shows a drive's folder path and the current folder's subfolders in an owner-drawn list box.
 * Changing folder first changes the process's current directory, then rebuilds the list and
 * finally tells the listener. The list itself is the store for names: a path is put together again
 * from the item texts, while the item data holds what painting needs. This works only while the
 * list box keeps its items in the order they were added.
 */
#include "ui/toolkit/folder_list.h"

#include "ui/toolkit/glyphs.h"

#include "core/handles.h"
#include "core/io_error.h"
#include "core/locale_compare.h"

#include <vector>

namespace toolkit {
namespace {

constexpr int kIndent = 10;

// Item data: the level in its low bits, the open mark above them.
constexpr LPARAM kOpen = 0x10000;

// The index must name an existing item, since an error result would be used as a length. One extra
// byte holds the terminator, and the resize drops it.
std::string ItemText(HWND list, int index) {
    std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, index, 0)) + 1, '\0');
    text.resize(SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data())));
    return text;
}

// The parts of a full path: the drive root ("C:\"), then each folder name.
std::vector<std::string> PathParts(const std::string& path) {
    // "C:\Windows\Fonts" gives "C:\", "Windows" and "Fonts". Doubled or trailing backslashes add
    // no empty parts, and a path without a backslash comes back whole.
    std::vector<std::string> parts;
    size_t root = path.find('\\');
    if (root == std::string::npos) return {path};
    parts.push_back(path.substr(0, root + 1));
    size_t start = root + 1;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The subfolders of `folder` that a user sees (not hidden, not system), in locale order.
std::vector<std::string> Subfolders(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = folder + (folder.ends_with('\\') ? "*" : "\\*");
    WIN32_FIND_DATAA fd;
    core::FindHandle find(FindFirstFileA(pattern.c_str(), &fd));
    // A folder that cannot be read shows as one without subfolders; no error is raised.
    if (!find) return names;
    do {
        std::string name = fd.cFileName;
        bool folderEntry = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        bool hidden = fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (folderEntry && !hidden && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find.Get(), &fd));
    core::LocaleSort(names);
    return names;
}

}  // namespace

void FolderList::SetDirectory(const std::string& folder) {
    // Comes first, so that a failure raises before the list or directory_ has changed.
    if (!SetCurrentDirectoryA(folder.c_str())) core::RaiseLastIoError(folder);
    char buffer[MAX_PATH * 2];
    DWORD n = GetCurrentDirectoryA(sizeof(buffer), buffer);
    // A result as large as the buffer or larger is the size needed, not a length written; the path
    // as given is kept then.
    directory_ = (n > 0 && n < sizeof(buffer)) ? std::string(buffer, n) : folder;
    Fill();
    if (onChange) onChange();
}

void FolderList::Fill() {
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    auto add = [this](const std::string& text, LPARAM data) {
        auto index = SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageA(list_, LB_SETITEMDATA, index, data);
    };
    std::vector<std::string> parts = PathParts(directory_);
    // For "C:\Windows\Fonts" depth_ is 2: items 0 to 2 are the open path, and the subfolders
    // follow from item 3, all at level 3.
    depth_ = static_cast<int>(parts.size()) - 1;
    for (int level = 0; level <= depth_; ++level) add(parts[level], kOpen | level);
    for (const std::string& name : Subfolders(directory_)) add(name, depth_ + 1);
    SendMessageA(list_, LB_SETCURSEL, depth_, 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

// With "C:\Windows" open, depth_ is 1, and a subfolder at item 4 becomes "C:\" + "Windows" + "\" +
// its name. No separator goes before item 1, nor before a subfolder of the root, because the
// root's text already ends in one.
std::string FolderList::ItemPath(int index) const {
    std::string path;
    int last = index <= depth_ ? index : depth_;
    for (int i = 0; i <= last; ++i) {
        if (i > 1) path += '\\';
        path += ItemText(list_, i);
    }
    if (index > depth_) path += (depth_ > 0 ? "\\" : "") + ItemText(list_, index);
    return path;
}

void FolderList::OpenItem(int index) {
    // No selection arrives as -1 and is ignored.
    if (index < 0 || index >= SendMessageA(list_, LB_GETCOUNT, 0, 0)) return;
    SetDirectory(ItemPath(index));
}

void DrawFolderItem(const DRAWITEMSTRUCT& dis) {
    // An empty list box that has the focus asks for painting with item -1.
    if (dis.itemID == static_cast<UINT>(-1)) return;
    HDC dc = dis.hDC;
    bool selected = dis.itemState & ODS_SELECTED;
    FillRect(dc, &dis.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int level = static_cast<int>(dis.itemData & 0xFFFF);
    bool open = dis.itemData & kOpen;
    // Level 2 puts the glyph 22 pixels from the left edge and the text at 42.
    int x = dis.rcItem.left + 2 + level * kIndent;
    HBITMAP glyph = GlyphBitmap(open ? Glyph::FolderOpen : Glyph::FolderClosed);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, glyph);
    TransparentBlt(dc, x, dis.rcItem.top, 16, 16, mem, 0, 0, 16, 16, RGB(255, 0, 255));
    // The glyph must leave the memory DC before that is deleted; a bitmap can be selected into
    // only one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
    std::string text = ItemText(dis.hwndItem, static_cast<int>(dis.itemID));
    RECT r = dis.rcItem;
    r.left = x + 20;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (dis.itemState & ODS_FOCUS) DrawFocusRect(dc, &dis.rcItem);
}

}  // namespace toolkit
