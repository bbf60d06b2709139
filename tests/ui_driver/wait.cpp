/*
 * Turns a condition into a bounded poll, repeated every 20 ms against a deadline that is fixed
 * once at the start.
 */
#include "tests/ui_driver/wait.h"

#include "tests/ui_driver/driver_error.h"

#include <windows.h>

namespace uidriver {

bool WaitUntil(const std::function<bool()>& condition, Timeout timeout) {
    const ULONGLONG deadline = ::GetTickCount64() + timeout.count();
    for (;;) {
        if (condition()) return true;
        // Tested after the condition, so even a zero timeout checks the condition once.
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(20);
    }
}

void WaitOrFail(const std::function<bool()>& condition, const std::string& what, Timeout timeout) {
    if (!WaitUntil(condition, timeout)) {
        throw DriverError("timed out after " + std::to_string(timeout.count() / 1000) +
                          " s waiting for " + what);
    }
}

}  // namespace uidriver
