#pragma once
// A person's hands on the window: clicks and typing. Each action first makes
// sure a person could do it (the control is shown, enabled, in front, and
// its window is not behind a modal box) and raises DriverError otherwise.

#include "tests/ui_driver/window.h"

#include <string>

namespace uidriver {

// Clicks a button, check box or radio button; returns once the program has
// handled the click (its handlers have run).
void Click(const Control& control);

// Clicks and returns at once, without waiting for the handler: for a click
// whose handler opens a modal box and so runs until that box closes.
void ClickToOpen(const Control& control);

// Types text into an edit at its caret, one character message per character,
// as the keyboard would; the edit reports each change to its parent.
void Type(const Control& edit, const std::string& text);

// Types text into an edit through the program's message queue, as keys
// arrive: each UTF-16 character posted, so the program's own message loop
// hands it on. Returns once the edit's text ends with `text`.
void TypeThroughQueue(const Control& edit, const std::string& text);

// Selects the whole text of an edit and types text over it; an empty text
// deletes the selection with Backspace.
void ReplaceText(const Control& edit, const std::string& text);

// Selects the item of a list box that reads `text`, as a click on it does:
// the list's parent is told of the new selection. Raises DriverError when no
// item reads so.
void SelectItem(const Control& list, const std::string& text);

// The close button of the title bar (WM_CLOSE); returns at once.
void CloseWindow(const Control& window);

}  // namespace uidriver
