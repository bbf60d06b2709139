#pragma once
// Bounded waits. A window lives in another process, so every effect of a
// click or a start is awaited, never assumed; a wait that runs out raises
// DriverError naming what it waited for.

#include <chrono>
#include <functional>
#include <string>

namespace uidriver {

using Timeout = std::chrono::milliseconds;

// Long enough for Wine to start a program in a fresh prefix on a busy machine.
inline constexpr Timeout kDefaultTimeout{30000};

// Polls condition until it holds (true) or timeout passes (false).
bool WaitUntil(const std::function<bool()>& condition, Timeout timeout = kDefaultTimeout);

// As WaitUntil; raises DriverError "timed out waiting for <what>" when it runs out.
void WaitOrFail(const std::function<bool()>& condition, const std::string& what,
                Timeout timeout = kDefaultTimeout);

}  // namespace uidriver
