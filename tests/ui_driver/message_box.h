#pragma once
// Message boxes of the program under test: the system's dialog class
// "#32770", found among the program's top-level windows, read and dismissed.

#include "tests/ui_driver/window.h"

#include <string>

namespace uidriver {

inline constexpr char kMessageBoxClass[] = "#32770";

struct ShownMessage {
    Control box;
    std::string title;
    std::string text;  // the box's non-empty static texts, one per line
};

// The message box the program pid shows now, if any (box.hwnd nullptr when none).
ShownMessage FindMessageBox(unsigned long pid);

// Waits for a message box of program pid; raises DriverError when none appears.
ShownMessage WaitForMessageBox(unsigned long pid, Timeout timeout = kDefaultTimeout);

// Presses the box's OK button (or, lacking one, its Cancel button) and waits
// until the box has closed.
void Dismiss(const ShownMessage& message);

// Presses the box's button `id` (IDYES, IDNO, ...) and waits until the box
// has closed; raises DriverError when it has no such button.
void Answer(const ShownMessage& message, int id);

}  // namespace uidriver
