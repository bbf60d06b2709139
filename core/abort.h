#pragma once
// The application-wide abort flag and the abort check that long steps poll.

#include <cstdint>
#include <functional>

namespace core {

// 0 when the program starts, -1 once a run is aborted. Never set back.
int32_t AbortFlag();
void SetAbortFlag();

// Lets pending window messages run; returns true when the application has
// been told to end. The window installs one; without it nothing is pumped.
using MessagePump = std::function<bool()>;
void SetMessagePump(MessagePump pump);

// Runs the message pump, then answers whether the run is aborted (the
// application told to end, or the flag already -1). A true answer sets the flag.
bool AbortRequested();

// Console programs: Ctrl+C and Ctrl+Break set the abort flag.
void InstallConsoleAbortHandler();

// Tests only: the flag is otherwise never cleared within a process.
void ResetAbortFlagForTesting();

}  // namespace core
