#pragma once
// The system's file dialogs as the window opens them: found by their title
// among the program's windows, filled in and confirmed as a person does.

#include "tests/ui_driver/window.h"
#include "tests/ui_e2e/sentrix_window.h"

#include <string>

namespace e2e {

// Clicks `button` of the main window and waits for the dialog titled `title`.
uidriver::Control OpenFileDialog(const SentrixWindow& window, int button, const std::string& title);

// A button of the dialog by its identifier (IDOK, IDCANCEL).
uidriver::Control DialogButton(const uidriver::Control& dialog, int id, const char* name);

// Types `name` into the dialog's file name box, presses its OK button
// (Open or Save) and waits until the dialog has closed.
void ChooseFile(const uidriver::Control& dialog, const std::string& name);

}  // namespace e2e
