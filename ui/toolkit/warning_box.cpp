#include "ui/toolkit/warning_box.h"

#include "ui/toolkit/application.h"
#include "ui/toolkit/message_text.h"

#include "core/message_box.h"

namespace toolkit {
namespace {

HWND gWarningOwner = nullptr;

// The Help button of the box: the box hands its help context here.
void CALLBACK WarningHelp(LPHELPINFO info) {
    App().HelpContext(gWarningOwner, static_cast<unsigned long>(info->dwContextId));
}

}  // namespace

void ShowWarning(HWND owner, const std::string& text, unsigned long helpContext) {
    constexpr UINT kFlags = MB_OK | MB_HELP | MB_ICONWARNING;
    // A test hook, when installed, sees the box instead of a real one.
    if (core::HasMessageBoxHook()) {
        core::ShowMessageBox(text, "Warning", kFlags);
        return;
    }
    gWarningOwner = owner;
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof(params);
    params.hwndOwner = owner;
    params.hInstance = App().Handle();
    const std::string shown = FitMessageToScreen(owner, text);
    params.lpszText = shown.c_str();
    params.lpszCaption = "Warning";
    params.dwStyle = kFlags;
    params.dwContextHelpId = helpContext;
    params.lpfnMsgBoxCallback = WarningHelp;
    MessageBoxIndirectA(&params);
}

}  // namespace toolkit
