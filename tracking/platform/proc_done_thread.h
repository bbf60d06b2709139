#pragma once
// The completion watch on the install process, and a notice a console can wait for.

#include "core/handles.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tracking {

// The completion notice: the install process's exit code, or none when there
// was no process to ask (the shell started the program without handing one over).
using ProcessNotice = std::function<void(std::optional<unsigned long> exitCode)>;

// What the watch hands on when the wait or the notice failed: the failure, for
// the run to report as its own. A watch thread that let it escape would end
// the whole program.
using WatchFailure = std::function<void(std::exception_ptr failure)>;

// The completion watch: a thread that waits for the process, closes its handle and
// then delivers the notice. It frees itself; the notice decides which thread the
// news reaches (the window posts it to its own thread, a console waits for it).
class TProcDoneThread {
public:
    // Takes over `process` and starts watching it; raises std::system_error when
    // no thread can be started. A failure of the wait or of `notice` goes to
    // `failed`; without one, the notice is given again with no exit code, so
    // that nobody waits for it in vain.
    static void Start(core::KernelHandle process, ProcessNotice notice, WatchFailure failed = {});

private:
    TProcDoneThread(core::KernelHandle process, ProcessNotice notice, WatchFailure failed);
    void Execute();
    void Run() noexcept;

    core::KernelHandle ProcessHandle;
    ProcessNotice notice_;
    WatchFailure failed_;
    std::optional<unsigned long> exitCode_;
};

// A notice a console program can wait for; copies of Notice() stay valid after
// the signal itself is gone.
class FinishSignal {
public:
    FinishSignal();
    ProcessNotice Notice() const;
    // True once the notice has run; false when `timeoutMs` passed first.
    bool Wait(unsigned long timeoutMs) const;
    // The exit code the notice brought; none before it or when it had none.
    std::optional<unsigned long> ExitCode() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace tracking
