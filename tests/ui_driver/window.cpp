/*
 * Reads the state of another process's windows through handles, window messages and system
 * queries. A top-level window is found by repeating an enumeration until one matches; its handle
 * then serves as the parent below which controls are searched. Questions the target itself must
 * answer go through SendMessageTimeout with SMTO_ABORTIFHUNG and 10 seconds, so a hung program
 * cannot block the driver for good. Nothing is cached: a call reports the state at that moment.
 */
#include "tests/ui_driver/window.h"

#include "tests/ui_driver/driver_error.h"

namespace uidriver {
namespace {

// Holds references to the caller's strings, so it must not outlive the FindTopWindow call that
// fills it.
struct TopWindowQuery {
    unsigned long pid;
    const std::string& className;
    const std::string& title;
    HWND found = nullptr;
};

// A caption longer than 511 characters comes back cut, since the buffer keeps room for the
// terminator.
std::string WindowCaption(HWND window) {
    char buffer[512] = {};
    ::GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

// Returning TRUE moves the enumeration on to the next window, FALSE stops it at the first match. A
// pid of 0 or an empty text skips its test.
BOOL CALLBACK MatchTopWindow(HWND window, LPARAM param) {
    auto& query = *reinterpret_cast<TopWindowQuery*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (query.pid != 0 && pid != query.pid) return TRUE;
    if (!::IsWindowVisible(window)) return TRUE;
    if (!query.className.empty() && ClassOf(window) != query.className) return TRUE;
    if (!query.title.empty() && WindowCaption(window) != query.title) return TRUE;
    query.found = window;
    return FALSE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

std::string Describe(const std::string& className, const std::string& title) {
    return "window of class \"" + className + "\" titled \"" + title + "\"";
}

}  // namespace

HWND FindTopWindow(unsigned long pid, const std::string& className, const std::string& title) {
    TopWindowQuery query{pid, className, title};
    ::EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

Control WaitForTopWindow(unsigned long pid, const std::string& className, const std::string& title,
                         Timeout timeout) {
    HWND found = nullptr;
    // The lambda stores the handle it tests, so the window returned is the very one that ended the
    // wait, without a second search.
    WaitOrFail([&] { return (found = FindTopWindow(pid, className, title)) != nullptr; },
               "the " + Describe(className, title), timeout);
    return {found, title.empty() ? className : title};
}

void WaitUntilGone(const Control& window, Timeout timeout) {
    WaitOrFail([&] { return !::IsWindow(window.hwnd) || !::IsWindowVisible(window.hwnd); },
               window.name + " to close", timeout);
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> windows;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

Control FindControl(const Control& parent, int id, const std::string& name) {
    for (HWND child : Descendants(parent.hwnd)) {
        if (::GetDlgCtrlID(child) == id) return {child, name};
    }
    throw DriverError(parent.name + " has no control " + name + " (id " + std::to_string(id) + ")");
}

Control FindControlByText(const Control& parent, const std::string& className,
                          const std::string& text) {
    for (HWND child : Descendants(parent.hwnd)) {
        Control candidate{child, "\"" + text + "\""};
        // Class and visibility come first, so only shown controls of the right class are sent a
        // message and waited for. The first match in enumeration order wins.
        if (ClassOf(child) == className && IsShown(candidate) && TextOf(candidate) == text) {
            return candidate;
        }
    }
    throw DriverError(parent.name + " shows no " + className + " \"" + text + "\"");
}

std::string ClassOf(HWND window) {
    char buffer[256] = {};
    ::GetClassNameA(window, buffer, sizeof buffer);
    return buffer;
}

std::string TextOf(const Control& control) {
    // WM_GETTEXT, not GetWindowText: for a window of another process the
    // latter reads only the stored caption, never an edit's contents.
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutA(control.hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000,
                               &length)) {
        throw DriverError(control.name + " does not answer WM_GETTEXTLENGTH");
    }
    // One more than the length for the terminator, which copied leaves out: for "OK" the length is
    // 2, the buffer 3 and copied 2, so the resize drops the null.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(control.hwnd, WM_GETTEXT, text.size(),
                          reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 10000, &copied);
    text.resize(copied);
    return text;
}

std::vector<std::string> ItemsOf(const Control& list) {
    DWORD_PTR count = 0;
    // LB_ERR is -1, which the unsigned count holds as a huge number; the cast back to signed
    // catches it before the loop.
    if (!::SendMessageTimeoutA(list.hwnd, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 10000, &count) ||
        static_cast<LRESULT>(count) == LB_ERR) {
        throw DriverError(list.name + " does not answer LB_GETCOUNT");
    }
    // Through the wide messages: across processes the narrow LB_GETTEXT
    // hands back the list's own wide text unconverted.
    std::vector<std::string> items;
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        ::SendMessageTimeoutW(list.hwnd, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 10000, &length);
        std::wstring wide(length + 1, L'\0');
        DWORD_PTR copied = 0;
        ::SendMessageTimeoutW(list.hwnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()),
                              SMTO_ABORTIFHUNG, 10000, &copied);
        wide.resize(static_cast<LRESULT>(copied) == LB_ERR ? 0 : copied);
        // Four bytes per wide character leave room for multibyte code pages; n is then the real
        // length. An empty item converts to 0 bytes and is still added, so positions match the
        // list.
        std::string text(wide.size() * 4, '\0');
        const int n =
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                  text.data(), static_cast<int>(text.size()), nullptr, nullptr);
        text.resize(n > 0 ? n : 0);
        items.push_back(text);
    }
    return items;
}

bool IsShown(const Control& control) {
    return ::IsWindowVisible(control.hwnd) != FALSE;
}

bool IsEnabled(const Control& control) {
    return ::IsWindowEnabled(control.hwnd) != FALSE;
}

bool IsChecked(const Control& control) {
    DWORD_PTR state = 0;
    ::SendMessageTimeoutA(control.hwnd, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 10000, &state);
    // The indeterminate state of a three-state box does not count as checked.
    return state == BST_CHECKED;
}

bool IsSeen(const Control& control) {
    if (!IsShown(control)) return false;
    const RECT own = ScreenRect(control);
    // Only this one point is tested: with left 10 and right 50 its x is 30, so a sibling that
    // overlaps just an edge does not hide the control.
    const POINT centre{(own.left + own.right) / 2, (own.top + own.bottom) / 2};
    // Siblings before this one in the z-order lie in front of it.
    for (HWND sibling = ::GetWindow(control.hwnd, GW_HWNDPREV); sibling != nullptr;
         sibling = ::GetWindow(sibling, GW_HWNDPREV)) {
        if (!::IsWindowVisible(sibling) || ClassOf(sibling) == "Static") continue;
        RECT other{};
        ::GetWindowRect(sibling, &other);
        if (::PtInRect(&other, centre)) return false;
    }
    return true;
}

bool HasFocus(const Control& control) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetFocus answers only for the caller's own thread, so the thread that owns the control is
    // asked instead. GetGUIThreadInfo fails unless cbSize is set beforehand.
    const DWORD thread = ::GetWindowThreadProcessId(control.hwnd, nullptr);
    return ::GetGUIThreadInfo(thread, &info) && info.hwndFocus == control.hwnd;
}

SIZE ClientSize(const Control& window) {
    RECT client{};
    ::GetClientRect(window.hwnd, &client);
    return {client.right - client.left, client.bottom - client.top};
}

RECT ScreenRect(const Control& window) {
    RECT rect{};
    ::GetWindowRect(window.hwnd, &rect);
    return rect;
}

}  // namespace uidriver
