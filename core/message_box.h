#pragma once
// The one way an engine shows a message box. The window shows a real box,
// the console program prints to standard error, tests capture the text.

#include <windows.h>

#include <functional>
#include <string>

namespace core {

// Returns the button pressed (IDOK and friends), as MessageBox does.
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Installs a hook; an empty one restores the default (a real message box).
// Returns the hook it replaces.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Whether a hook is installed (a window that shows a box of its own asks first).
bool HasMessageBoxHook();

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
// The same box owned by a window: in front of it (a topmost one too), the
// window waiting until it is read.
int ShowMessageBoxOwnedBy(HWND owner, const std::string& text, const std::string& caption,
                          unsigned flags);

// How a real box lays out its text (the window fits long names to the
// screen); without one the text is shown as it is. A hook sees the text unchanged.
using MessageTextLayout = std::function<std::string(HWND owner, const std::string& text)>;
void SetMessageTextLayout(MessageTextLayout layout);

// A hook that writes "caption: text" to standard error and answers IDOK.
MessageBoxHook StandardErrorMessageBox();

}  // namespace core
