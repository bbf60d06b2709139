/*
 * Shows one help topic at a time in a small window whose handle, fonts and strings live in the
 * single gPopup. ShowTopicPopup must fill in fonts and strings before it creates the window,
 * because both the sizing and the painting read them. Arrange computes the layout for both, so the
 * text fits the window measured for it. The window ends itself on a click, a key or the loss of
 * activation, and WM_NCDESTROY then clears the stored handle.
 */
#include "ui/toolkit/help_popup_window.h"

#include "ui/toolkit/help_viewer.h"
#include "ui/toolkit/help_window_util.h"

#include <algorithm>

namespace toolkit::help {
namespace {

constexpr int kTextWidth = 280;  // the text wraps at this width
constexpr int kPadding = 8;
constexpr int kTitleGap = 4;
constexpr int kBelowPointer = 20;  // room for the pointer's arrow above the pop-up

// The window is the last member so that it goes first, before its fonts.
struct Popup {
    core::GdiObject titleFont;
    core::GdiObject textFont;
    std::wstring title;
    std::wstring text;
    core::WindowHandle window;
};

Popup gPopup;

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// Where the title and the text go in the client area.
struct PopupLayout {
    RECT title;
    RECT text;
};

RECT Measure(HDC dc, HGDIOBJ font, const std::wstring& text) {
    // DT_CALCRECT draws nothing and changes this rectangle: the bottom becomes the text's height,
    // and the right edge shrinks for short text or grows for a word wider than the limit.
    RECT rect{0, 0, kTextWidth, 0};
    HGDIOBJ old = ::SelectObject(dc, font);
    ::DrawTextW(dc, text.c_str(), -1, &rect, kTextFormat | DT_CALCRECT);
    ::SelectObject(dc, old);
    return rect;
}

// Both rectangles are measured at the origin and then moved into place. With a title 16 pixels
// high, the title spans 8 to 24 and the text starts at 28.
PopupLayout Arrange(HDC dc) {
    RECT title = Measure(dc, gPopup.titleFont.Get(), gPopup.title);
    RECT text = Measure(dc, gPopup.textFont.Get(), gPopup.text);
    ::OffsetRect(&title, kPadding, kPadding);
    ::OffsetRect(&text, kPadding, title.bottom + kTitleGap);
    return {title, text};
}

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    PopupLayout layout = Arrange(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    // `old` is the DC's own font; it is put back at the end, after both pop-up fonts have been
    // used.
    HGDIOBJ old = ::SelectObject(dc, gPopup.titleFont.Get());
    ::DrawTextW(dc, gPopup.title.c_str(), -1, &layout.title, kTextFormat);
    ::SelectObject(dc, gPopup.textFont.Get());
    ::DrawTextW(dc, gPopup.text.c_str(), -1, &layout.text, kTextFormat);
    ::SelectObject(dc, old);
    ::EndPaint(window, &paint);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_KEYDOWN:
            ::DestroyWindow(window);
            return 0;
        case WM_ACTIVATE:
            // Focus gone elsewhere: a click outside, Alt+Tab, another window.
            // Closed from the queue so that the activation change completes first.
            if (LOWORD(wParam) == WA_INACTIVE) ::PostMessageW(window, WM_CLOSE, 0, 0);
            break;
        case WM_NCDESTROY:
            // The window is already being destroyed, so the handle is given up here instead of
            // being kept for a later destroy. The comparison skips a window that is not the stored
            // one, such as one whose creation failed before it was stored.
            if (gPopup.window.Get() == window) gPopup.window.Release();
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* PopupClass() {
    // Registration is tried once, at the first call; a failure is remembered too, and later calls
    // then return null.
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DROPSHADOW | CS_SAVEBITS;
        windowClass.lpfnWndProc = PopupProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_INFOBK);
        windowClass.lpszClassName = kHelpPopupClassW;
        return ::RegisterClassExW(&windowClass);
    }();
    return atom ? kHelpPopupClassW : nullptr;
}

// The window's outer size for the topic, measured with the pop-up's fonts.
SIZE OuterSize(DWORD style, DWORD exStyle) {
    // No window exists yet, so the text is measured on the screen's DC.
    HDC dc = ::GetDC(nullptr);
    PopupLayout layout = Arrange(dc);
    ::ReleaseDC(nullptr, dc);
    // The layout already includes the left and top padding, so only the right and bottom are
    // added: text 280 wide ends at 288 and the client area is 296 wide.
    RECT client{0, 0, std::max(layout.title.right, layout.text.right) + kPadding,
                layout.text.bottom + kPadding};
    ::AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return {client.right - client.left, client.bottom - client.top};
}

// Below the pointer, centred on it, or above it when there is no room below.
RECT PlaceNearPointer(SIZE size) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    RECT area = WorkAreaAt(pointer);
    LONG left = pointer.x - size.cx / 2;
    LONG top = pointer.y + kBelowPointer;
    // With the pointer at y 1000, a height of 120 and a work area ending at 1040, top is 1020 and
    // the pop-up would end at 1140, so it moves up to 1000 - 8 - 120 = 872.
    if (top + size.cy > area.bottom) top = pointer.y - kPadding - size.cy;
    return KeptInside({left, top, left + size.cx, top + size.cy}, area);
}

}  // namespace

bool ShowTopicPopup(HWND owner, const HelpTopic& topic) {
    // Must come before the strings change, since an open pop-up paints from the same gPopup.
    CloseTopicPopup();
    const wchar_t* windowClass = PopupClass();
    if (!windowClass) return false;
    // Fonts are made for the first pop-up and reused by later ones.
    if (!gPopup.titleFont) gPopup.titleFont = MessageFont(true);
    if (!gPopup.textFont) gPopup.textFont = MessageFont(false);
    gPopup.title = Widen(topic.title);
    gPopup.text = WidenLines(topic.text);

    // The same styles serve the measuring and the creation; if they differed, the client area
    // would no longer match the layout.
    constexpr DWORD style = WS_POPUP | WS_BORDER;
    constexpr DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    RECT place = PlaceNearPointer(OuterSize(style, exStyle));
    HWND window =
        ::CreateWindowExW(exStyle, windowClass, gPopup.title.c_str(), style, place.left, place.top,
                          place.right - place.left, place.bottom - place.top, TopLevelOf(owner),
                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!window) return false;
    gPopup.window.Reset(window);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::SetFocus(window);
    return true;
}

void CloseTopicPopup() {
    gPopup.window.Reset();
}

HWND TopicPopup() {
    return gPopup.window.Get();
}

}  // namespace toolkit::help
