#pragma once
// One assertion per kind of check on a shown window, each saying in its
// failure what the user would have seen instead.

#include "tests/ui_driver/window.h"
#include "tests/ui_e2e/sentrix_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

// The control shows exactly this text.
::testing::AssertionResult HasText(const uidriver::Control& control, const std::string& expected);

// The window's client area is width by height pixels.
::testing::AssertionResult HasClientSize(const uidriver::Control& window, long width, long height);

// The user sees the control (shown, in front) and it is enabled / disabled.
::testing::AssertionResult IsUsable(const uidriver::Control& control);
::testing::AssertionResult IsSeenDisabled(const uidriver::Control& control);
// The user does not see the control (hidden, or behind the control in its place).
::testing::AssertionResult IsNotSeen(const uidriver::Control& control);

// The window stays above all other windows (WS_EX_TOPMOST).
::testing::AssertionResult IsTopmost(const uidriver::Control& window);

::testing::AssertionResult HoldsFocus(const uidriver::Control& control);

// Every control of page `page` is shown and every control of the other pages hidden.
::testing::AssertionResult ShowsOnlyPage(const SentrixWindow& window, int page);

// The button row as the user sees it: About, Help and Cancel usable, Close
// not seen, Prev enabled or not, and in the place of Next and Finish the
// front one seen (enabled or not) and the one behind it disabled.
enum class Front { kNext, kFinish };
struct ButtonRowState {
    bool prevEnabled;
    Front front;
    bool frontEnabled;
};
::testing::AssertionResult ShowsButtonRow(const SentrixWindow& window, ButtonRowState expected);

// "Windows NT, version 10.00" for the system the tests run on, from its own
// version record.
std::string ExpectedPlatformDescription();

}  // namespace e2e
