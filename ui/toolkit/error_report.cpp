#include "ui/toolkit/error_report.h"

#include "core/message_box.h"

namespace toolkit {

void ShowErrorReport(HWND /*owner*/, const std::exception& failure) {
    // Through the message-box hook, so that tests see what a user would.
    core::ShowMessageBox(failure.what(), "Sentrix", MB_OK | MB_ICONERROR);
}

}  // namespace toolkit
