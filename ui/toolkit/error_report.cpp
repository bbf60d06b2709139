#include "ui/toolkit/error_report.h"

#include "core/message_box.h"

namespace toolkit {

void ShowErrorReport(HWND owner, const std::exception& failure) {
    constexpr UINT kFlags = MB_OK | MB_ICONERROR;
    // A test hook, when installed, sees the box instead of a real one.
    if (core::HasMessageBoxHook()) {
        core::ShowMessageBox(failure.what(), "Sentrix", kFlags);
        return;
    }
    // Owned by the window the failure came from: the box stays in front of it,
    // a topmost status strip included, and the window waits until it is read.
    MessageBoxA(owner, failure.what(), "Sentrix", kFlags);
}

}  // namespace toolkit
