#pragma once
// A message box of the program: its caption "Sentrix", owned by the window it
// is about, so it stays in front of that window (a topmost one included)
// and the window waits until it is read.

#include <windows.h>

#include <string>

namespace toolkit {

// Shows `text` with `flags` (buttons and icon); a test hook, when installed,
// sees the box instead. Returns the button pressed, as MessageBox does.
int ShowMessage(HWND owner, const std::string& text, UINT flags);

}  // namespace toolkit
