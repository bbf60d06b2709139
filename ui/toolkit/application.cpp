#include "ui/toolkit/application.h"

#include "ui/toolkit/form.h"
#include "ui/toolkit/message_text.h"
#include "ui/toolkit/synchronize.h"

#include "core/message_box.h"

#include <commctrl.h>

namespace toolkit {

Application& Application::Instance() {
    static Application app;
    return app;
}

void Application::Initialize() {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    // The report preview's window class lives in this library; it stays loaded
    // for the life of the program.
    LoadLibraryA("Msftedit.dll");
    InitializeSynchronize();
    // The engines' boxes too keep long names within the screen.
    core::SetMessageTextLayout(FitMessageToScreen);
}

HINSTANCE Application::Handle() const {
    return GetModuleHandleA(nullptr);
}

bool Application::DialogMessage(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    return root && Form::FromHandle(root) && IsDialogMessageW(root, &msg);
}

// The pump takes and hands on messages in their wide form: the narrow calls
// would turn each typed character into one of the 8-bit code page on the way
// (Wine's "Ω" becomes "O", "日" a "?"), whatever the process code page.
int Application::Run() {
    MSG msg;
    while (!terminated_) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            terminated_ = true;
            if (got == 0) exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        if (DialogMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return exitCode_;
}

bool Application::ProcessMessages() {
    MSG msg;
    while (!terminated_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        if (DialogMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return terminated_;
}

void Application::Terminate(int exitCode) {
    if (terminated_) return;
    exitCode_ = exitCode;
    PostQuitMessage(exitCode);
}

bool Application::HelpCommand(HWND owner, unsigned command, unsigned long data) {
    if (helpHook_ && !helpHook_(owner, command, data)) return false;
    return RunHelpSystem(owner, command, data);
}

bool Application::RunHelpSystem(HWND owner, unsigned command, unsigned long data) {
    return helpSystem_ ? helpSystem_(owner, command, data) : false;
}

}  // namespace toolkit
