#pragma once
// The completion watch on the install process, and a notice a console can wait for.

#include "core/handles.h"

#include <functional>
#include <memory>

namespace tracking {

// The completion watch: a thread that waits for the process, closes its handle and
// then delivers the notice. It frees itself; the notice decides which thread the
// news reaches (the window posts it to its own thread, a console waits for it).
class TProcDoneThread {
public:
    // Takes over `process` and starts watching it; raises std::system_error when
    // no thread can be started.
    static void Start(core::KernelHandle process, std::function<void()> notice);

private:
    TProcDoneThread(core::KernelHandle process, std::function<void()> notice);
    void Execute();

    core::KernelHandle ProcessHandle;
    std::function<void()> notice_;
};

// A notice a console program can wait for; copies of Notice() stay valid after
// the signal itself is gone.
class FinishSignal {
public:
    FinishSignal();
    std::function<void()> Notice() const;
    // True once the notice has run; false when `timeoutMs` passed first.
    bool Wait(unsigned long timeoutMs) const;

private:
    std::shared_ptr<core::KernelHandle> event_;
};

}  // namespace tracking
