/*
 * Hands the text unchanged to a hook when one is installed, and otherwise breaks its long words
 * before showing it.
 */
#include "ui/toolkit/message_box.h"

#include "ui/toolkit/message_text.h"

#include "core/message_box.h"

namespace toolkit {

int ShowMessage(HWND owner, const std::string& text, UINT flags) {
    if (core::HasMessageBoxHook()) return core::ShowMessageBox(text, "Sentrix", flags);
    return MessageBoxA(owner, FitMessageToScreen(owner, text).c_str(), "Sentrix", flags);
}

}  // namespace toolkit
