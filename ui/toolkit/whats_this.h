#pragma once
// The pop-up menu with the single item "What's This?".

#include <windows.h>

namespace toolkit {

// Shows the menu at `screenPoint`; true when the user chose the item.
bool ShowWhatsThisMenu(HWND owner, POINT screenPoint);

}  // namespace toolkit
