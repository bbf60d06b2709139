#pragma once
// Text measured as a control draws it.

#include <windows.h>

#include <string>

namespace toolkit {

// The width in pixels of `text` drawn in `font` on `window`'s device context.
int TextWidth(HWND window, HFONT font, const std::string& text);

// `head` followed by `tail`, fitted to `width` pixels in `font`: when the
// whole does not fit, `head` is cut at a character boundary and ends in an
// ellipsis, so that `tail` always shows in full.
std::string FitKeepingTail(HWND window, HFONT font, const std::string& head,
                           const std::string& tail, int width);

}  // namespace toolkit
