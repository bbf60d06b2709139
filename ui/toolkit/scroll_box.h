#pragma once
// A scroll box: a framed child window whose own children scroll with its
// scroll bars. Commands and colour and drawing requests of its children go on
// to its parent, as if the children sat on the parent.

#include <windows.h>

namespace toolkit {

inline constexpr char kScrollBoxClass[] = "SentrixScrollBox";

void RegisterScrollBoxClass();

// Fits both scroll ranges to the children (call after adding or moving them).
void UpdateScrollRange(HWND scrollBox);

}  // namespace toolkit
