#pragma once
// The default error report: a failure that reaches a window's event handler
// is shown in a message box with the failure's own text.

#include <windows.h>

#include <exception>
#include <string>

namespace toolkit {

// The text shown: the failure's own; a file failure names its file first.
std::string ErrorReportText(const std::exception& failure);

void ShowErrorReport(HWND owner, const std::exception& failure);

}  // namespace toolkit
