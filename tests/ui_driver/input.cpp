/*
 * Turns clicks, typing and list selections into window messages. Actions on a control first pass
 * RequireUsable, then take one of two ways: SendAndWait returns after the window has handled the
 * message, while a posted message is only queued and its handler runs later. Failures surface as
 * DriverError with the control's name in the text.
 */
#include "tests/ui_driver/input.h"

#include "tests/ui_driver/driver_error.h"
#include "tests/ui_driver/wait.h"

#include "core/long_path.h"

namespace uidriver {
namespace {

constexpr UINT kHandlerTimeoutMs = 30000;

void RequireUsable(const Control& control, const char* action) {
    const auto refuse = [&](const char* why) {
        throw DriverError(std::string("cannot ") + action + " " + control.name + ": it is " + why);
    };
    // The order matters: the handle must be alive before the other questions make sense, and the
    // first reason that applies is the one reported.
    if (!::IsWindow(control.hwnd)) refuse("gone");
    if (!IsShown(control)) refuse("not shown");
    if (!IsEnabled(control)) refuse("disabled");
    if (!IsSeen(control)) refuse("covered by another control");
    // A modal box disables its owner window but not the controls inside it, so the control alone
    // would still look enabled.
    HWND top = ::GetAncestor(control.hwnd, GA_ROOT);
    if (top != nullptr && !::IsWindowEnabled(top)) refuse("in a window behind a modal box");
}

// Sends and waits for the handler; a handler that does not return in time
// has most likely opened a modal box, which is what ClickToOpen is for.
void SendAndWait(const Control& control, UINT message, WPARAM wParam, LPARAM lParam,
                 const char* action) {
    DWORD_PTR result = 0;
    // Zero means a timeout or a failed send, for example to a window destroyed meanwhile. The
    // handler's own result is not used.
    if (!::SendMessageTimeoutA(control.hwnd, message, wParam, lParam, SMTO_NORMAL,
                               kHandlerTimeoutMs, &result)) {
        throw DriverError(std::string("the program did not finish handling ") + action + " " +
                          control.name + " (a modal box opened by it?)");
    }
}

}  // namespace

void Click(const Control& control) {
    RequireUsable(control, "click");
    // BM_CLICK makes the button go down and up under the mouse, as a person's
    // click does; the button then notifies its parent before returning.
    SendAndWait(control, BM_CLICK, 0, 0, "the click on");
}

void ClickToOpen(const Control& control) {
    RequireUsable(control, "click");
    if (!::PostMessageA(control.hwnd, BM_CLICK, 0, 0)) {
        throw DriverError("cannot post a click to " + control.name);
    }
}

void Type(const Control& edit, const std::string& text) {
    RequireUsable(edit, "type into");
    // The unsigned type keeps bytes above 127 intact: 0xE9 stays 0xE9, where a signed char would
    // be widened to a huge WPARAM. The 1 is the repeat count.
    for (unsigned char c : text) SendAndWait(edit, WM_CHAR, c, 1, "typing into");
}

void TypeThroughQueue(const Control& edit, const std::string& text) {
    RequireUsable(edit, "type into");
    for (wchar_t c : core::Wide(text)) {
        if (!::PostMessageW(edit.hwnd, WM_CHAR, c, 1)) {
            throw DriverError("cannot post a character to " + edit.name);
        }
    }
    // Posting gives no answer, so the text itself is polled. Text may stand before the typed part
    // but not after it, so the caret must be at the end.
    WaitOrFail([&] { return TextOf(edit).ends_with(text); }, "the typed text in " + edit.name);
}

void ReplaceText(const Control& edit, const std::string& text) {
    RequireUsable(edit, "type into");
    // From 0 to -1 selects everything, so the first character typed replaces the old text. An
    // empty text would send no character at all, hence the Backspace.
    SendAndWait(edit, EM_SETSEL, 0, -1, "selecting the text of");
    if (text.empty()) {
        SendAndWait(edit, WM_CHAR, VK_BACK, 1, "typing into");
    } else {
        Type(edit, text);
    }
}

void SelectItem(const Control& list, const std::string& text) {
    RequireUsable(list, "select in");
    DWORD_PTR index = 0;
    // Starting at -1 searches from the first item. LB_ERR is negative and comes back in an
    // unsigned index, hence the cast before comparing.
    if (!::SendMessageTimeoutA(list.hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 10000,
                               &index) ||
        static_cast<LRESULT>(index) == LB_ERR) {
        throw DriverError(list.name + " has no item " + text);
    }
    SendAndWait(list, LB_SETCURSEL, index, 0, "selecting in");
    // LB_SETCURSEL does not notify the parent as a mouse click does, so the notification is sent
    // by hand.
    SendAndWait({::GetParent(list.hwnd), "the parent of " + list.name}, WM_COMMAND,
                MAKEWPARAM(::GetDlgCtrlID(list.hwnd), LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(list.hwnd), "telling of a selection");
}

void CloseWindow(const Control& window) {
    if (!::PostMessageA(window.hwnd, WM_CLOSE, 0, 0)) {
        throw DriverError("cannot close " + window.name);
    }
}

}  // namespace uidriver
