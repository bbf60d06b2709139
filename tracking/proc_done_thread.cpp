/*
 * Watches a process from a detached thread that owns the watch object, then calls the notice with
 * the exit code, if there is one. FinishSignal makes a notice that records the code and sets an
 * event; the signal and its notices share one state, so either may go first.
 */
#include "tracking/proc_done_thread.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace tracking {

TProcDoneThread::TProcDoneThread(core::KernelHandle process, ProcessNotice notice)
    : ProcessHandle(std::move(process)), notice_(std::move(notice)) {}

void TProcDoneThread::Start(core::KernelHandle process, ProcessNotice notice) {
    // The watch is complete before its thread begins to wait; the thread owns it.
    std::unique_ptr<TProcDoneThread> watch(
        new TProcDoneThread(std::move(process), std::move(notice)));
    // The notice must not throw, because an exception that leaves a thread's function ends the
    // program. The watch is freed together with the closure.
    std::thread([watch = std::move(watch)] {
        watch->Execute();
        if (watch->notice_) watch->notice_(watch->exitCode_);
    }).detach();
}

void TProcDoneThread::Execute() {
    // A failed wait is treated like the end of the process.
    if (ProcessHandle && ::WaitForSingleObject(ProcessHandle.Get(), INFINITE) == WAIT_OBJECT_0) {
        DWORD code = 0;
        // When the code cannot be read, exitCode_ stays empty and the notice still runs.
        if (::GetExitCodeProcess(ProcessHandle.Get(), &code)) exitCode_ = code;
    }
    ProcessHandle.Reset();
}

struct FinishSignal::State {
    core::KernelHandle event;
    std::atomic<bool> hasExitCode{false};
    std::atomic<unsigned long> exitCode{0};
};

FinishSignal::FinishSignal() : state_(std::make_shared<State>()) {
    // A manual-reset event is not used up by a successful wait, so several threads can wait for
    // the same end.
    state_->event.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!state_->event) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateEvent");
    }
}

ProcessNotice FinishSignal::Notice() const {
    return [state = state_](std::optional<unsigned long> exitCode) {
        if (exitCode) {
            // Code first, flag second, event last: ExitCode() reads the flag before the code and
            // so does not return the initial 0 as a result.
            state->exitCode = *exitCode;
            state->hasExitCode = true;
        }
        ::SetEvent(state->event.Get());
    };
}

bool FinishSignal::Wait(unsigned long timeoutMs) const {
    // A timeout of 0 asks for the present state without blocking.
    return ::WaitForSingleObject(state_->event.Get(), timeoutMs) == WAIT_OBJECT_0;
}

std::optional<unsigned long> FinishSignal::ExitCode() const {
    if (!state_->hasExitCode) return std::nullopt;
    return state_->exitCode.load();
}

}  // namespace tracking
