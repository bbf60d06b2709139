/*
 * Sends a message to the installed hook or, without one, to the system's own box. Both show calls
 * meet in ShowMessageBoxOwnedBy, which reads the two process-wide slots for hook and layout.
 */
#include "core/message_box.h"

#include "core/console_text.h"
#include "core/lazy_proc.h"

#include <windows.h>

#include <cstdio>
#include <utility>

namespace core {
namespace {

MessageBoxHook gHook;
MessageTextLayout gLayout;

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(gHook, std::move(hook));
}

void SetMessageTextLayout(MessageTextLayout layout) {
    gLayout = std::move(layout);
}

bool HasMessageBoxHook() {
    return static_cast<bool>(gHook);
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ShowMessageBoxOwnedBy(nullptr, text, caption, flags);
}

int ShowMessageBoxOwnedBy(HWND owner, const std::string& text, const std::string& caption,
                          unsigned flags) {
    // The owner is not passed on, so a hook cannot tell an owned box from a free one.
    if (gHook) return gHook(text, caption, flags);
    auto messageBox = LazyProc<decltype(::MessageBoxA)>("user32.dll", "MessageBoxA");
    // Zero is no button's value, so a caller can tell that no box came up.
    if (!messageBox) return 0;
    const std::string shown = gLayout ? gLayout(owner, text) : text;
    return messageBox(owner, shown.c_str(), caption.c_str(), flags);
}

MessageBoxHook StandardErrorMessageBox() {
    return [](const std::string& text, const std::string& caption, unsigned) {
        WriteToStream(stderr, caption + ": " + text + "\n");
        return IDOK;
    };
}

}  // namespace core
