#pragma once
// Finding and reading the windows of a program under test from outside, as
// a person sees them: top-level windows by class and title, controls by
// identifier or by class and caption, their texts, states and sizes.

#include "tests/ui_driver/wait.h"

#include <windows.h>

#include <string>
#include <vector>

namespace uidriver {

// A window of the program under test, with the name the messages give it.
struct Control {
    HWND hwnd = nullptr;
    std::string name;
};

// The visible top-level window of process pid (0: of any process) with this
// class and title (an empty text matches any); nullptr when there is none.
HWND FindTopWindow(unsigned long pid, const std::string& className, const std::string& title);

// Waits for that window to be shown; raises DriverError when it is not.
Control WaitForTopWindow(unsigned long pid, const std::string& className, const std::string& title,
                         Timeout timeout = kDefaultTimeout);

// Waits until the window is gone (destroyed or hidden); raises DriverError when it stays.
void WaitUntilGone(const Control& window, Timeout timeout = kDefaultTimeout);

// Every window below parent, at any depth, in the system's order.
std::vector<HWND> Descendants(HWND parent);

// The window below parent (any depth) with this control identifier; raises
// DriverError when there is none.
Control FindControl(const Control& parent, int id, const std::string& name);

// The visible window below parent with this class and text; raises when none.
Control FindControlByText(const Control& parent, const std::string& className,
                          const std::string& text);

std::string ClassOf(HWND window);

// The text as the control itself answers WM_GETTEXT (an edit's contents too).
std::string TextOf(const Control& control);

// The items of a list box, in its order.
std::vector<std::string> ItemsOf(const Control& list);

// Visible: the control and all its parents are shown.
bool IsShown(const Control& control);
bool IsEnabled(const Control& control);
bool IsChecked(const Control& control);

// Shown and not covered, at its centre, by a sibling in front of it that
// takes clicks (labels let clicks through and do not count).
bool IsSeen(const Control& control);

// Whether the control has the keyboard focus of its window's thread.
bool HasFocus(const Control& control);

SIZE ClientSize(const Control& window);

// Outer rectangle in screen coordinates.
RECT ScreenRect(const Control& window);

}  // namespace uidriver
