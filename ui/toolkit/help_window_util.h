#pragma once
// Small pieces the help viewer and the help pop-up share.

#include "core/handles.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace toolkit::help {

// UTF-8 (the help file's text) to the UTF-16 of the wide window functions.
std::wstring Widen(std::string_view utf8);

// The same with each "\n" made "\r\n", as an edit control wants its lines.
std::wstring WidenLines(std::string_view utf8);

// The system's message font, bold when asked, `extraPixels` taller than usual.
core::GdiObject MessageFont(bool bold, int extraPixels = 0);

// The work area (screen less task bar) of the monitor nearest the point.
RECT WorkAreaAt(POINT point);

// `rect` moved (not resized) so that it lies inside `area` as far as it fits.
RECT KeptInside(RECT rect, const RECT& area);

// The top-level window that owns `window` (itself when it is one); null stays null.
HWND TopLevelOf(HWND window);

}  // namespace toolkit::help
