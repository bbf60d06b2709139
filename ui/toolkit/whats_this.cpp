/*
 * Shows a one-item menu and reports whether it was chosen.
 */
#include "ui/toolkit/whats_this.h"

namespace toolkit {

bool ShowWhatsThisMenu(HWND owner, POINT pt) {
    constexpr UINT kWhatsThis1 = 1;
    HMENU menu = CreatePopupMenu();
    if (!menu) return false;
    AppendMenuA(menu, MF_STRING, kWhatsThis1, "What's This?");
    // TPM_RETURNCMD makes the call return the item's id, or 0 when dismissed, so the id must not
    // be 0.
    UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x, pt.y,
                                 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen == kWhatsThis1;
}

}  // namespace toolkit
