/*
 * Turns a control description into a live child window. The kind selects a window class with its
 * own styles, and the description's flags then add the styles common to all kinds. Once the window
 * exists it gets its font, and a rich edit also gets its colour, text mode and line width. The
 * result is a bare handle, null when creation fails, so the caller keeps the ids, flags and
 * handlers itself.
 */
#include "ui/toolkit/control.h"

#include "ui/toolkit/application.h"
#include "ui/toolkit/scroll_box.h"

#include <richedit.h>

namespace toolkit {
namespace {

struct WindowKind {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

// Right alignment wins over kNoWrap: a label with both flags gets SS_RIGHT, which still wraps. The
// panels' SS_CENTERIMAGE centres their text vertically and keeps it on one line.
WindowKind KindOf(const ControlDesc& d) {
    const DWORD align = (d.flags & kRightAlign) ? SS_RIGHT : SS_LEFT;
    const DWORD notify = d.helpContext ? SS_NOTIFY : 0;  // so right-click reaches it
    switch (d.kind) {
        case Kind::Label:
            // The alignment styles are one field: a one-line label is a left one.
            return {"Static",
                    ((d.flags & kNoWrap) && !(d.flags & kRightAlign) ? SS_LEFTNOWORDWRAP : align) |
                        SS_NOPREFIX | notify,
                    0};
        case Kind::Panel:
            return {"Static", align | SS_NOPREFIX | notify | SS_CENTERIMAGE, 0};
        case Kind::SunkenPanel:
            return {"Static", align | SS_NOPREFIX | notify | SS_CENTERIMAGE | SS_SUNKEN, 0};
        case Kind::Bevel:
            return {"Static", SS_ETCHEDHORZ, 0};
        case Kind::Image:
            return {"Static", SS_OWNERDRAW | notify, 0};
        case Kind::Button:
            return {"Button", BS_PUSHBUTTON | WS_TABSTOP, 0};
        case Kind::BitButton:
            return {"Button", BS_OWNERDRAW | WS_TABSTOP, 0};
        case Kind::CheckBox:
            return {"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
        case Kind::RadioButton:
            // No WS_TABSTOP here: kGroup adds it to the first button of a group, so Tab enters the
            // group once and the arrow keys move within it.
            return {"Button", BS_AUTORADIOBUTTON, 0};
        case Kind::Edit:
            return {"Edit", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
        case Kind::ListBox:
            return {"ListBox",
                    LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
        case Kind::ScrollBox:
            return {kScrollBoxClass, WS_TABSTOP, WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT};
        case Kind::RichEdit:
            // This class exists only after Msftedit.dll is loaded; without it the window cannot be
            // created.
            return {"RICHEDIT50W",
                    ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL |
                        WS_VSCROLL | ES_DISABLENOSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
        case Kind::FolderList:
            return {"ListBox",
                    LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                        WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
    }
    return {"Static", 0, 0};
}

}  // namespace

HWND CreateControlWindow(HWND parent, const ControlDesc& desc, HFONT font) {
    // The class must be registered before CreateWindowExA names it.
    if (desc.kind == Kind::ScrollBox) RegisterScrollBoxClass();
    WindowKind k = KindOf(desc);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | k.style;
    if (!(desc.flags & kHidden)) style |= WS_VISIBLE;
    if (desc.flags & kDisabled) style |= WS_DISABLED;
    if (desc.flags & kGroup) style |= WS_GROUP | WS_TABSTOP;
    // For a child window the menu argument carries the control's id, the number that WM_COMMAND
    // and GetDlgCtrlID report later.
    HWND hwnd = CreateWindowExA(
        k.exStyle, k.className, desc.caption, style, desc.left, desc.top, desc.width, desc.height,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(desc.id)), App().Handle(), nullptr);
    if (!hwnd) return nullptr;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (desc.kind == Kind::RichEdit) {
        SendMessageA(hwnd, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
        // The text mode can change only while the control holds no text, so a rich edit needs an
        // empty caption.
        SendMessageA(hwnd, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
        // No word wrap: lines as long as the text's own lines.
        SendMessageA(hwnd, EM_SETTARGETDEVICE, 0, 1);
    }
    return hwnd;
}

}  // namespace toolkit
