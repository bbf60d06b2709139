/*
 * Waits for a process on a detached thread and reports its end through a callback. Start hands the
 * watch to the thread, Run calls Execute for the wait and then delivers the notice, and failures
 * take a second route. FinishSignal supplies a notice that stores the exit code and sets an event,
 * which another thread can wait for.
 */
#include "tracking/platform/proc_done_thread.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace tracking {

TProcDoneThread::TProcDoneThread(core::KernelHandle process, ProcessNotice notice,
                                 WatchFailure failed)
    : ProcessHandle(std::move(process)), notice_(std::move(notice)), failed_(std::move(failed)) {}

void TProcDoneThread::Start(core::KernelHandle process, ProcessNotice notice, WatchFailure failed) {
    // The watch is complete before its thread begins to wait; the thread owns it.
    std::unique_ptr<TProcDoneThread> watch(
        new TProcDoneThread(std::move(process), std::move(notice), std::move(failed)));
    // The closure owns the watch, so it is freed when the thread ends, and also when the thread
    // cannot be started.
    std::thread([watch = std::move(watch)] { watch->Run(); }).detach();
}

void TProcDoneThread::Run() noexcept {
    std::exception_ptr failure;
    try {
        Execute();
        if (notice_) notice_(exitCode_);
        return;
    } catch (...) {
        // Kept for use after the handler. A notice that threw is called a second time below when
        // there is no failure callback.
        failure = std::current_exception();
    }
    try {
        if (failed_) {
            failed_(failure);
        } else if (notice_) {
            notice_(std::nullopt);
        }
    } catch (...) {
        // Nothing is left to tell; ending the thread quietly keeps the program.
    }
}

// Leaves exitCode_ empty when there is no handle, the wait fails or the code cannot be read. The
// handle is given up before Run delivers the notice.
void TProcDoneThread::Execute() {
    // A failed wait is treated like the end of the process.
    if (ProcessHandle && ::WaitForSingleObject(ProcessHandle.Get(), INFINITE) == WAIT_OBJECT_0) {
        DWORD code = 0;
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
    // Manual reset, not signaled at first: once set, the event stays set, so later and repeated
    // waits succeed too.
    state_->event.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!state_->event) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateEvent");
    }
}

ProcessNotice FinishSignal::Notice() const {
    return [state = state_](std::optional<unsigned long> exitCode) {
        if (exitCode) {
            // The code is stored before its flag, and the event is set last, so a thread that sees
            // either one finds the code in place.
            state->exitCode = *exitCode;
            state->hasExitCode = true;
        }
        ::SetEvent(state->event.Get());
    };
}

bool FinishSignal::Wait(unsigned long timeoutMs) const {
    return ::WaitForSingleObject(state_->event.Get(), timeoutMs) == WAIT_OBJECT_0;
}

std::optional<unsigned long> FinishSignal::ExitCode() const {
    if (!state_->hasExitCode) return std::nullopt;
    return state_->exitCode.load();
}

}  // namespace tracking
