/*
 * Scrolls the children of a window by moving the child windows themselves. ScrollBoxProc turns bar
 * and wheel messages into a wanted position, which ScrollTo clamps and applies to the bar and the
 * children together. The position is kept in the scroll bars alone, so ContentExtent reads it back
 * from them to undo the shift. UpdateScrollRange derives the ranges from that extent, on each
 * WM_SIZE and on request.
 */
#include "ui/toolkit/scroll_box.h"

#include "ui/toolkit/application.h"

#include <algorithm>

namespace toolkit {
namespace {

constexpr int kLineStep = 14;

SCROLLINFO AllScrollInfo() {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    return si;
}

// The extent of the children in content coordinates (the scroll position added back).
SIZE ContentExtent(HWND box) {
    SIZE extent{0, 0};
    // Scrolling has shifted the children by this much: one whose right edge is at 450 with the bar
    // at 50 reaches 500 in the content. Hidden children count too.
    POINT origin{GetScrollPos(box, SB_HORZ), GetScrollPos(box, SB_VERT)};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        extent.cx = std::max<LONG>(extent.cx, r.right + origin.x);
        extent.cy = std::max<LONG>(extent.cy, r.bottom + origin.y);
    }
    return extent;
}

void SetRange(HWND box, int bar, int content, int page) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    // The range includes its last value, hence the 1 taken off. Content of 500 with a page of 200
    // gives nMax 499, and ScrollTo's largest position is 499 - 200 + 1 = 300, which shows exactly
    // the last 200 pixels.
    si.nMax = std::max(0, content - 1);
    si.nPage = static_cast<UINT>(page);
    SetScrollInfo(box, bar, &si, TRUE);
}

// Moves the position of one bar and the children with it.
void ScrollTo(HWND box, int bar, int pos) {
    SCROLLINFO si = AllScrollInfo();
    GetScrollInfo(box, bar, &si);
    int maxPos = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
    pos = std::clamp(pos, 0, maxPos);
    // Old less new, since the content moves against the bar: going from 0 to 14 gives -14, which
    // shifts the children up.
    int delta = si.nPos - pos;
    if (delta == 0) return;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(box, bar, &si, TRUE);
    int dx = bar == SB_HORZ ? delta : 0;
    int dy = bar == SB_VERT ? delta : 0;
    ScrollWindowEx(box, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void OnScroll(HWND box, int bar, WPARAM wParam) {
    SCROLLINFO si = AllScrollInfo();
    GetScrollInfo(box, bar, &si);
    int pos = si.nPos;
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            pos -= kLineStep;
            break;
        case SB_LINEDOWN:
            pos += kLineStep;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(si.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Read from the scroll info because the message itself carries only 16 bits of the
            // position.
            pos = si.nTrackPos;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            // Lies past the last reachable position; ScrollTo clamps it.
            pos = si.nMax;
            break;
        default:
            return;
    }
    ScrollTo(box, bar, pos);
}

LRESULT CALLBACK ScrollBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_VSCROLL:
            OnScroll(box, SB_VERT, wParam);
            return 0;
        case WM_HSCROLL:
            OnScroll(box, SB_HORZ, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            // A wheel notch away from the user is positive and so lowers the position, by 3 * 14 =
            // 42 pixels.
            ScrollTo(box, SB_VERT,
                     GetScrollPos(box, SB_VERT) -
                         GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3 * kLineStep);
            return 0;
        case WM_SIZE:
            UpdateScrollRange(box);
            return 0;
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Sent rather than posted, because the parent's answer, such as the brush for a colour
            // request, must go back to the system.
            return SendMessageA(GetParent(box), msg, wParam, lParam);
    }
    return DefWindowProcA(box, msg, wParam, lParam);
}

}  // namespace

void RegisterScrollBoxClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(App().Handle(), kScrollBoxClass, &wc)) return;
    wc.lpfnWndProc = ScrollBoxProc;
    wc.hInstance = App().Handle();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kScrollBoxClass;
    RegisterClassA(&wc);
}

void UpdateScrollRange(HWND box) {
    SIZE extent = ContentExtent(box);
    // Both bars track the content; each bar's presence shrinks the other's page,
    // so fit twice.
    for (int pass = 0; pass < 2; ++pass) {
        // Read anew in each pass. Content 300 wide and 210 high in a 300 by 200 client needs only
        // the vertical bar at first; once that bar takes its width, the second pass finds the
        // client narrower than 300 and adds the horizontal one.
        RECT client;
        GetClientRect(box, &client);
        SetRange(box, SB_HORZ, extent.cx, client.right);
        SetRange(box, SB_VERT, extent.cy, client.bottom);
    }
}

}  // namespace toolkit
