#include "core/message_box.h"

#include "core/console_text.h"
#include "core/lazy_proc.h"

#include <windows.h>

#include <cstdio>
#include <utility>

namespace core {
namespace {

MessageBoxHook gHook;

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(gHook, std::move(hook));
}

bool HasMessageBoxHook() {
    return static_cast<bool>(gHook);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ShowMessageBoxOwnedBy(nullptr, text, caption, flags);
}

int ShowMessageBoxOwnedBy(HWND owner, const std::string& text, const std::string& caption,
                          unsigned flags) {
    if (gHook) return gHook(text, caption, flags);
    auto messageBox = LazyProc<decltype(::MessageBoxA)>("user32.dll", "MessageBoxA");
    return messageBox ? messageBox(owner, text.c_str(), caption.c_str(), flags) : 0;
}

MessageBoxHook StandardErrorMessageBox() {
    return [](const std::string& text, const std::string& caption, unsigned) {
        WriteToStream(stderr, caption + ": " + text + "\n");
        return IDOK;
    };
}

}  // namespace core
