#pragma once
// The default error report: a failure that reaches a window's event handler
// is shown in a message box with the failure's own text.

#include <windows.h>

#include <exception>

namespace toolkit {

void ShowErrorReport(HWND owner, const std::exception& failure);

}  // namespace toolkit
