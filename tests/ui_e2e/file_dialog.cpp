/*
 * Drives a system file dialog from the click that opens it to its closing. The opener returns the
 * dialog as a control, which the other helpers take to find its buttons or to fill in a name and
 * confirm it.
 */
#include "tests/ui_e2e/file_dialog.h"

#include "tests/ui_driver/input.h"
#include "tests/ui_driver/message_box.h"

#include <gtest/gtest.h>

namespace e2e {

uidriver::Control OpenFileDialog(const SentrixWindow& window, int button,
                                 const std::string& title) {
    uidriver::ClickToOpen(window[button]);
    // File dialogs share their window class with message boxes, so the title has to tell them
    // apart.
    return uidriver::WaitForTopWindow(window.ProcessId(), uidriver::kMessageBoxClass, title);
}

uidriver::Control DialogButton(const uidriver::Control& dialog, int id, const char* name) {
    return {::GetDlgItem(dialog.hwnd, id), std::string(name) + " of " + dialog.name};
}

void ChooseFile(const uidriver::Control& dialog, const std::string& name) {
    // The file name box is the dialog's one shown edit field.
    uidriver::Control nameBox;
    for (HWND child : uidriver::Descendants(dialog.hwnd)) {
        if (uidriver::ClassOf(child) == "Edit" && ::IsWindowVisible(child)) {
            nameBox = {child, "the file name box of " + dialog.name};
            break;
        }
    }
    ASSERT_NE(nameBox.hwnd, nullptr) << dialog.name << " has no file name box";
    uidriver::ReplaceText(nameBox, name);
    uidriver::ClickToOpen(DialogButton(dialog, IDOK, "OK"));
    uidriver::WaitUntilGone(dialog);
}

}  // namespace e2e
