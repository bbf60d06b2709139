#pragma once
// One run at a time per program folder. The work files have fixed names in
// the program's folder, so whichever front end records into them (a window,
// track, before, after) holds this lock from the first picture until the run
// is finished, discarded or stored; another one that cannot take it refuses.

#include "core/handles.h"

#include <string>

namespace tracking {

class RunLock {
public:
    // Holds nothing.
    RunLock() = default;
    RunLock(RunLock&&) noexcept;
    RunLock& operator=(RunLock&&) noexcept;
    ~RunLock();

    // Takes the lock of `programDir` (a full path, case ignored) when it is
    // free or was left by a process that ended; otherwise the result holds
    // nothing. Must be released on the thread that took it.
    static RunLock TryTake(const std::string& programDir);

    bool Held() const { return held_; }
    void Release();

private:
    core::KernelHandle mutex_;
    bool held_ = false;
};

// The lock's system-wide name for a program folder: the same for every
// spelling of the folder that differs only in case or a trailing backslash.
std::wstring RunLockName(const std::string& programDir);

// What a front end says when the lock is taken: another run uses the folder.
std::string RunLockBusyText(const std::string& programDir);

}  // namespace tracking
