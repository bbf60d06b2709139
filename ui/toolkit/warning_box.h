#pragma once
// A warning message box with the buttons OK and Help; Help asks the
// application's help for the box's help context.

#include <windows.h>

#include <string>

namespace toolkit {

void ShowWarning(HWND owner, const std::string& text, unsigned long helpContext);

}  // namespace toolkit
