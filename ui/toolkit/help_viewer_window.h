#pragma once
// The help viewer: one plain window that shows one topic at a time, its
// title in bold above its text in a read-only edit. Esc or the close box
// closes it.

#include "ui/toolkit/help_file.h"

#include <windows.h>

namespace toolkit::help {

// Shows `topic` in the viewer, creating the window when there is none (or
// when it belongs to another top-level window than `owner`'s) and bringing it
// to the front. False when the window could not be created.
bool ShowTopicWindow(HWND owner, const HelpTopic& topic);

// Closes the viewer when it is open.
void CloseTopicWindow();

// The viewer window, or null when it is not open.
HWND TopicWindow();

}  // namespace toolkit::help
