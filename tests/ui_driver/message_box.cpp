/*
 * Reads a message box through its window handles and presses its buttons. FindMessageBox takes a
 * snapshot of the moment, WaitForMessageBox repeats it until a box is there, and Dismiss picks a
 * button for Answer to press.
 */
#include "tests/ui_driver/message_box.h"

#include "tests/ui_driver/driver_error.h"
#include "tests/ui_driver/input.h"

namespace uidriver {
namespace {

std::string StaticTexts(const Control& box) {
    std::string text;
    for (HWND child : Descendants(box.hwnd)) {
        if (ClassOf(child) != "Static") continue;
        const std::string line = TextOf({child, "a text of " + box.name});
        // The box's icon is a static without text and would otherwise add a blank line.
        if (line.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

ShownMessage FindMessageBox(unsigned long pid) {
    HWND box = FindTopWindow(pid, kMessageBoxClass, "");
    if (box == nullptr) return {};
    char title[256] = {};
    ::GetWindowTextA(box, title, sizeof title);
    Control control{box, std::string("message box \"") + title + "\""};
    return {control, title, StaticTexts(control)};
}

ShownMessage WaitForMessageBox(unsigned long pid, Timeout timeout) {
    ShownMessage message;
    // The predicate stores what it finds, so the box returned is the very one that ended the wait.
    WaitOrFail([&] { return (message = FindMessageBox(pid)).box.hwnd != nullptr; }, "a message box",
               timeout);
    return message;
}

void Dismiss(const ShownMessage& message) {
    for (int id : {IDOK, IDCANCEL}) {
        if (::GetDlgItem(message.box.hwnd, id) == nullptr) continue;
        Answer(message, id);
        return;
    }
    throw DriverError(message.box.name + " has neither OK nor Cancel");
}

void Answer(const ShownMessage& message, int id) {
    HWND button = ::GetDlgItem(message.box.hwnd, id);
    if (button == nullptr)
        throw DriverError(message.box.name + " has no button " + std::to_string(id));
    // Posted, not sent, because the press destroys the button along with its box; the wait below
    // confirms the closing.
    ClickToOpen({button, "the button " + std::to_string(id) + " of " + message.box.name});
    WaitUntilGone(message.box);
}

}  // namespace uidriver
