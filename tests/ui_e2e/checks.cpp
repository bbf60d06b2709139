/*
 * Turns what the driver reads from the windows into googletest results whose messages name the
 * control and the state found. The checks on visibility share one helper that sums up a control in
 * a short phrase, and they compare that phrase with the expected one. The checks on a page and on
 * the button row look at many controls and gather all deviations before they answer, so one
 * failure shows the whole picture. They look once and do not wait, so the window must have settled
 * before they are called.
 */
#include "tests/ui_e2e/checks.h"

#include "tests/ui_driver/wizard_map.h"
#include "ui/control_ids.h"

#include <cstdio>

namespace e2e {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
using uidriver::Control;

AssertionResult HasText(const Control& control, const std::string& expected) {
    const std::string shown = uidriver::TextOf(control);
    if (shown == expected)
        return AssertionSuccess() << control.name << " shows \"" << shown << "\"";
    return AssertionFailure() << control.name << " shows \"" << shown << "\", expected \""
                              << expected << "\"";
}

AssertionResult HasClientSize(const Control& window, long width, long height) {
    const SIZE size = uidriver::ClientSize(window);
    if (size.cx == width && size.cy == height) {
        return AssertionSuccess() << window.name << " has a client area of " << width << " by "
                                  << height;
    }
    return AssertionFailure() << window.name << " has a client area of " << size.cx << " by "
                              << size.cy << ", expected " << width << " by " << height;
}

namespace {

// The order of the tests decides the answer: a hidden control is reported as hidden whatever
// covers it, and whether it is enabled counts only once it is seen. The phrases are compared
// literally by the checks below, so a change of wording must be made there too.
std::string Seen(const Control& control) {
    if (!uidriver::IsShown(control)) return "hidden";
    if (!uidriver::IsSeen(control)) return "behind another control";
    return uidriver::IsEnabled(control) ? "seen and enabled" : "seen and disabled";
}

AssertionResult SeenAs(const Control& control, const std::string& expected) {
    const std::string state = Seen(control);
    if (state == expected) return AssertionSuccess() << control.name << " is " << state;
    return AssertionFailure() << control.name << " is " << state << ", expected " << expected;
}

}  // namespace

AssertionResult IsUsable(const Control& control) {
    return SeenAs(control, "seen and enabled");
}

AssertionResult IsSeenDisabled(const Control& control) {
    return SeenAs(control, "seen and disabled");
}

// Accepts two of the four states, so it cannot go through SeenAs, which expects exactly one.
AssertionResult IsNotSeen(const Control& control) {
    const std::string state = Seen(control);
    if (state == "hidden" || state == "behind another control") {
        return AssertionSuccess() << control.name << " is " << state;
    }
    return AssertionFailure() << control.name << " is " << state << ", expected not to be seen";
}

namespace {

// The extended style is kept by the system for each window, so it can be read from another process
// without a message.
bool HasTopmostFlag(HWND window) {
    return (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

}  // namespace

AssertionResult IsTopmost(const Control& window) {
    if (HasTopmostFlag(window.hwnd)) return AssertionSuccess() << window.name << " is topmost";
    return AssertionFailure() << window.name << " is not topmost";
}

AssertionResult HoldsFocus(const Control& control) {
    if (uidriver::HasFocus(control)) return AssertionSuccess() << control.name << " has the focus";
    return AssertionFailure() << control.name << " does not have the focus";
}

AssertionResult ShowsOnlyPage(const SentrixWindow& window, int page) {
    std::string wrong;
    for (int other = 0; other <= uidriver::kInstallingPage; ++other) {
        for (const auto& named : uidriver::PageControls(other)) {
            const bool shown = uidriver::IsShown(window[named.id]);
            // Wrong in either direction: with page 3 expected, a hidden control of page 3 and a
            // shown control of page 4 are both listed. Only controls in the page tables are
            // examined, so the drive rows and the button row play no part.
            if (shown != (other == page)) {
                wrong += std::string(" ") + named.name + (shown ? " (shown)" : " (hidden)");
            }
        }
    }
    if (wrong.empty()) return AssertionSuccess() << "page " << page << " shows alone";
    return AssertionFailure() << "on page " << page << " these are wrong:" << wrong;
}

AssertionResult ShowsButtonRow(const SentrixWindow& window, ButtonRowState expected) {
    // Next and Finish share one place, so the expected front button also settles which one must be
    // covered.
    const bool nextInFront = expected.front == Front::kNext;
    const Control front = window[nextInFront ? ui::kIdBtnNext : ui::kIdBtnFinish];
    const Control behind = window[nextInFront ? ui::kIdBtnFinish : ui::kIdBtnNext];
    const struct {
        Control control;
        const char* state;
    } expectations[] = {
        {window[ui::kIdBtnAbout], "seen and enabled"},
        {window[ui::kIdBtnHelp], "seen and enabled"},
        {window[ui::kIdBtnCancel], "seen and enabled"},
        {window[ui::kIdBtnPrev], expected.prevEnabled ? "seen and enabled" : "seen and disabled"},
        {front, expected.frontEnabled ? "seen and enabled" : "seen and disabled"},
    };
    std::string wrong;
    for (const auto& e : expectations) {
        const std::string state = Seen(e.control);
        if (state != e.state)
            wrong += " " + e.control.name + " is " + state + ", expected " + e.state + ";";
    }
    // Not being seen is enough here: the button may be hidden or lie behind another one.
    if (uidriver::IsSeen(window[ui::kIdBtnClose])) wrong += " BtnClose is seen;";
    if (uidriver::IsSeen(behind)) wrong += " " + behind.name + " is seen;";
    // Being covered does not disable a button, so this is tested apart from whether it is seen.
    if (uidriver::IsEnabled(behind)) wrong += " " + behind.name + " (behind) is enabled;";
    if (wrong.empty()) return AssertionSuccess() << "the button row is as expected";
    return AssertionFailure() << "button row:" << wrong;
}

std::string ExpectedPlatformDescription() {
    OSVERSIONINFOA info{};
    // GetVersionEx uses this size to tell which form of the structure it is given, so it must be
    // set before the call.
    info.dwOSVersionInfoSize = sizeof info;
    ::GetVersionExA(&info);
    const char* name = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? "Windows 95"
                       : info.dwPlatformId == VER_PLATFORM_WIN32_NT    ? "Windows NT"
                                                                       : "UNKNOWN";
    char text[64];
    // The precision .2 pads the minor version with zeros to two digits: major 10 and minor 0 give
    // "10.00", major 6 and minor 1 give "6.01".
    std::snprintf(text, sizeof text, "%s, version %lu.%.2lu", name, info.dwMajorVersion,
                  info.dwMinorVersion);
    return text;
}

}  // namespace e2e
