#pragma once
// The What's This? pop-up: a small bordered window near the mouse pointer
// with a topic's title and text. A click, a key or a move of the focus
// elsewhere closes it; showing another pop-up replaces it.

#include "ui/toolkit/help_file.h"

#include <windows.h>

namespace toolkit::help {

// Shows `topic` as the pop-up, in front of `owner`'s top-level window.
// False when the window could not be created.
bool ShowTopicPopup(HWND owner, const HelpTopic& topic);

// Closes the pop-up when it is open.
void CloseTopicPopup();

// The pop-up window, or null when none is open.
HWND TopicPopup();

}  // namespace toolkit::help
