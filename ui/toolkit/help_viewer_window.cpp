/*
 * Shows help topics in a resizable window with a title above a scrolling read-only text. The
 * window, its two child controls and their fonts are held in the single gViewer. ShowTopicWindow
 * reuses an open viewer or creates one; WM_CREATE then makes the children and WM_SIZE places them,
 * and the topic's text is set afterwards. However the window ends, WM_NCDESTROY clears the
 * handles, so the next request starts afresh.
 */
#include "ui/toolkit/help_viewer_window.h"

#include "ui/toolkit/help_viewer.h"
#include "ui/toolkit/help_window_util.h"

#include <commctrl.h>

namespace toolkit::help {
namespace {

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 340;
constexpr int kMargin = 10;
constexpr int kGap = 6;  // between the viewer and its owner, and below the title
constexpr int kTitleFontExtra = 4;

// The window is the last member so that it goes first, before its fonts.
struct Viewer {
    core::GdiObject titleFont;
    core::GdiObject textFont;
    HWND title = nullptr;
    HWND text = nullptr;
    core::WindowHandle window;
};

Viewer gViewer;

// Needs the title control and its font, so CreateChildren must have run. The font is selected by
// hand because a DC from GetDC does not carry the control's font.
int TitleHeight() {
    TEXTMETRICW metrics{};
    HDC dc = ::GetDC(gViewer.title);
    HGDIOBJ old = ::SelectObject(dc, gViewer.titleFont.Get());
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(gViewer.title, dc);
    return metrics.tmHeight + 2;
}

// Takes the client size. For 400 by 340 and a title 20 high, both controls are 380 wide, the text
// starts at 10 + 20 + 6 = 36 and is 340 - 36 - 10 = 294 high.
void Layout(int width, int height) {
    int titleHeight = TitleHeight();
    int inner = width - 2 * kMargin;
    ::MoveWindow(gViewer.title, kMargin, kMargin, inner, titleHeight, TRUE);
    int textTop = kMargin + titleHeight + kGap;
    ::MoveWindow(gViewer.text, kMargin, textTop, inner, height - textTop - kMargin, TRUE);
}

// The read-only edit keeps every key; Esc closes the viewer, as in a dialog.
LRESULT CALLBACK TextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR) {
    // The close is posted, not sent, so this procedure returns before its own window is destroyed.
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        ::PostMessageW(::GetParent(window), WM_CLOSE, 0, 0);
        return 0;
    }
    // WM_NCDESTROY is the last message the control gets, and a subclass has to be removed before
    // its window is gone.
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, TextProc, id);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

void CreateChildren(HWND window) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // WM_SETFONT does not hand over ownership, so gViewer must keep the fonts for as long as the
    // controls use them.
    gViewer.titleFont = MessageFont(true, kTitleFontExtra);
    gViewer.textFont = MessageFont(false);
    // Both children start with no size; the WM_SIZE that follows gives them their places.
    gViewer.title = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0,
                                      0, 0, window, nullptr, instance, nullptr);
    // Without ES_AUTOHSCROLL a multiline edit wraps at its own width, so resizing the viewer
    // reflows the text.
    gViewer.text = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP |
                                         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                     0, 0, 0, 0, window, nullptr, instance, nullptr);
    ::SendMessageW(gViewer.title, WM_SETFONT, reinterpret_cast<WPARAM>(gViewer.titleFont.Get()), 0);
    ::SendMessageW(gViewer.text, WM_SETFONT, reinterpret_cast<WPARAM>(gViewer.textFont.Get()), 0);
    ::SendMessageW(gViewer.text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(4, 4));
    ::SetWindowSubclass(gViewer.text, TextProc, 1, 0);
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Arrives while CreateWindowExW is still running, before gViewer.window is set, so the
        // children take their parent from `window`.
        case WM_CREATE:
            CreateChildren(window);
            return 0;
        case WM_SIZE:
            Layout(LOWORD(lParam), HIWORD(lParam));
            return 0;
        // Passing the focus on lets the keyboard scroll the text and lets Esc reach TextProc.
        case WM_SETFOCUS:
            ::SetFocus(gViewer.text);
            return 0;
        // A read-only edit asks for its colours with this message and not with WM_CTLCOLOREDIT, so
        // one case serves both children. The returned brush belongs to the system and must not be
        // deleted.
        case WM_CTLCOLORSTATIC: {
            // The title and the read-only text both sit on the window colour.
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
            ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_NCDESTROY:
            // Closed by the user, by its owner's end or by CloseTopicWindow.
            gViewer.window.Release();
            // The children are destroyed before their parent gets this message, so both handles
            // are already stale.
            gViewer.title = gViewer.text = nullptr;
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* ViewerClass() {
    // As with the pop-up's class, the outcome of the single registration is kept, a failure
    // included.
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = ViewerProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hIcon = ::LoadIconA(nullptr, IDI_QUESTION);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = kHelpViewerClassW;
        return ::RegisterClassExW(&windowClass);
    }();
    return atom ? kHelpViewerClassW : nullptr;
}

// Beside the owner, right or else left of it, within the owner's screen;
// centred on the screen when there is no owner.
RECT PlaceBeside(HWND owner, SIZE size) {
    RECT ownerRect{};
    // Picks the screen: the owner's top left corner, or the pointer when there is no owner.
    POINT anchor{};
    if (owner && ::GetWindowRect(owner, &ownerRect)) {
        anchor = {ownerRect.left, ownerRect.top};
    } else {
        ::GetCursorPos(&anchor);
    }
    RECT area = WorkAreaAt(anchor);
    if (!owner) {
        LONG left = (area.left + area.right - size.cx) / 2;
        LONG top = (area.top + area.bottom - size.cy) / 2;
        return KeptInside({left, top, left + size.cx, top + size.cy}, area);
    }
    LONG left = ownerRect.right + kGap;
    // Goes left only when the right side is too narrow and the left has room. With a viewer 416
    // wide, a work area from 0 to 1280 and an owner from 600 to 1000, the right side would end at
    // 1422, so left becomes 600 - 6 - 416 = 178. If neither side has room, the right-hand place
    // goes to KeptInside.
    if (left + size.cx > area.right && ownerRect.left - kGap - size.cx >= area.left) {
        left = ownerRect.left - kGap - size.cx;
    }
    return KeptInside({left, ownerRect.top, left + size.cx, ownerRect.top + size.cy}, area);
}

bool CreateViewer(HWND owner) {
    const wchar_t* windowClass = ViewerClass();
    if (!windowClass) return false;
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The constants give the client area; the frame and title bar are added around it.
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    RECT place = PlaceBeside(owner, {frame.right - frame.left, frame.bottom - frame.top});
    HWND window = ::CreateWindowExW(0, windowClass, L"", style, place.left, place.top,
                                    place.right - place.left, place.bottom - place.top, owner,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
    gViewer.window.Reset(window);
    return window != nullptr;
}

}  // namespace

bool ShowTopicWindow(HWND owner, const HelpTopic& topic) {
    // The viewer belongs to the program's main window, not to a dialog that
    // asked for help and may close before the reader is done.
    HWND rootOwner = owner ? ::GetAncestor(owner, GA_ROOTOWNER) : nullptr;
    // The owner is fixed when the window is created here, so a viewer that belongs to another
    // window is closed and made again.
    if (gViewer.window && ::GetWindow(gViewer.window.Get(), GW_OWNER) != rootOwner) {
        CloseTopicWindow();
    }
    if (!gViewer.window && !CreateViewer(rootOwner)) return false;
    // Read after the possible creation above. A reused viewer may be scrolled down or minimised,
    // so the steps below move the caret to the start, scroll to it and restore the window before
    // it takes the focus.
    HWND window = gViewer.window.Get();
    ::SetWindowTextW(window, (L"Sentrix Help - " + Widen(topic.title)).c_str());
    ::SetWindowTextW(gViewer.title, Widen(topic.title).c_str());
    ::SetWindowTextW(gViewer.text, WidenLines(topic.text).c_str());
    ::SendMessageW(gViewer.text, EM_SETSEL, 0, 0);
    ::SendMessageW(gViewer.text, EM_SCROLLCARET, 0, 0);
    ::ShowWindow(window, ::IsIconic(window) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(window);
    ::SetFocus(gViewer.text);
    return true;
}

void CloseTopicWindow() {
    // Destroying the window leads to WM_NCDESTROY, which also clears the child handles.
    gViewer.window.Reset();
}

HWND TopicWindow() {
    return gViewer.window.Get();
}

}  // namespace toolkit::help
