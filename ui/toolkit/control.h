#pragma once
// A control made from a small description: its kind, identifier, place,
// caption, help context and a few flags. A form reads like its table of controls.

#include <windows.h>

#include <functional>
#include <string>

namespace toolkit {

class PageStack;

enum class Kind {
    Label,        // static text; wraps; no & prefixes
    Panel,        // static text without a border (a caption or value field)
    SunkenPanel,  // static text in a sunken frame
    Bevel,        // a line along its top edge
    Image,        // a picture painted by the form (owner-drawn static)
    Button,       // push button
    BitButton,    // push button with a glyph, owner-drawn
    CheckBox,
    RadioButton,
    Edit,
    ListBox,     // sorted
    ScrollBox,   // a scrolling container for other controls
    RichEdit,    // read-only plain-text preview, both scroll bars, no wrapping
    FolderList,  // the folder tree list of one drive
};

// Flags of a description.
enum : unsigned {
    kDefault = 1u << 0,     // the default button (Enter)
    kCancel = 1u << 1,      // the cancel button (Escape)
    kDisabled = 1u << 2,    // starts disabled
    kHidden = 1u << 3,      // starts hidden
    kRightAlign = 1u << 4,  // text aligned right
    kBold = 1u << 5,        // the form's font in bold
    kGroup = 1u << 6,       // starts a group of radio buttons / a tab stop
    kNoWrap = 1u << 7,      // a one-line label
    kBackground = 1u << 8,  // a panel that other controls lie on: kept behind them
};

struct ControlDesc {
    Kind kind = Kind::Label;
    int id = 0;
    int left = 0, top = 0, width = 0, height = 0;
    const char* caption = "";
    int helpContext = 0;
    unsigned flags = 0;
};

// A live control. The form owns it; handlers run on the window's thread.
struct Control {
    HWND hwnd = nullptr;
    int id = 0;
    Kind kind = Kind::Label;
    int helpContext = 0;
    unsigned flags = 0;
    int tag = 0;
    bool visible = true;  // its own wish; shown only when its page is shown too
    bool hasColor = false;
    COLORREF color = 0;
    HBITMAP glyph = nullptr;  // bit buttons: not owned
    int glyphMargin = 4;
    PageStack* stack = nullptr;  // the page stack it lies on, if any
    int page = 0;

    std::function<void()> onClick;        // buttons, check boxes, radio buttons
    std::function<void()> onChange;       // edits
    std::function<void()> onDoubleClick;  // list boxes
};

// Creates the window of a control described by `desc` as a child of `parent`
// with `font`; the caller keeps the Control.
HWND CreateControlWindow(HWND parent, const ControlDesc& desc, HFONT font);

}  // namespace toolkit
