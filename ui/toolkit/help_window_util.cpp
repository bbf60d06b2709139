/*
 * Converts help text for the wide window functions, makes fonts from the system's message font and
 * works out window positions. The functions keep no state between calls; the area WorkAreaAt
 * returns is in the form KeptInside takes.
 */
#include "ui/toolkit/help_window_util.h"

#include <algorithm>

namespace toolkit::help {

std::wstring Widen(std::string_view utf8) {
    // The conversion call fails on a length of zero, so empty text never reaches it.
    if (utf8.empty()) return {};
    int size = static_cast<int>(utf8.size());
    // This first call only counts. With an explicit size no terminator is counted, so the string
    // gets its exact length.
    int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::wstring WidenLines(std::string_view utf8) {
    std::wstring lines;
    for (wchar_t c : Widen(utf8)) {
        if (c == L'\n') lines += L'\r';
        lines += c;
    }
    return lines;
}

core::GdiObject MessageFont(bool bold, int extraPixels) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW font{};
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    }
    if (bold) font.lfWeight = FW_BOLD;
    // lfHeight is negative for a character height; grow it away from zero.
    font.lfHeight += font.lfHeight < 0 ? -extraPixels : extraPixels;
    return core::GdiObject(::CreateFontIndirectW(&font));
}

RECT WorkAreaAt(POINT point) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) {
        return info.rcWork;
    }
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

RECT KeptInside(RECT rect, const RECT& area) {
    // The left edge wins when both cannot fit. In an area from 0 to 1000, a rect from 900 to 1100
    // moves by max(-900, -100) = -100, while one from 100 to 1300 moves by max(-100, -300) = -100
    // and still overhangs on the right.
    LONG dx = std::max(area.left - rect.left, std::min(0L, area.right - rect.right));
    LONG dy = std::max(area.top - rect.top, std::min(0L, area.bottom - rect.bottom));
    ::OffsetRect(&rect, dx, dy);
    return rect;
}

HWND TopLevelOf(HWND window) {
    return window ? ::GetAncestor(window, GA_ROOT) : nullptr;
}

}  // namespace toolkit::help
