#pragma once
// A message box's text laid out to fit the screen. The box wraps its text at
// spaces only, so a long name with none (a path of 200 characters) would
// make it wider than the screen, cut off on both sides.

#include <windows.h>

#include <functional>
#include <string>

namespace toolkit {

// The widest a line of a message box may be: half the width of the work area
// of the monitor showing `owner` (the primary one without an owner).
int MessageLineLimit(HWND owner);

// The width in pixels of `text` in the font message boxes use.
int MessageTextWidth(const std::string& text);

// `text` with a line break put into each run of characters without a space
// or line break that is wider than `limit` as `width` measures it: after the
// last backslash or slash that keeps the piece within the limit, or, with
// none, after the last character that does. Nothing else changes.
std::string BreakLongWords(const std::string& text, int limit,
                           const std::function<int(const std::string&)>& width);

// The text of a message box owned by `owner`, its long words so broken.
std::string FitMessageToScreen(HWND owner, const std::string& text);

}  // namespace toolkit
