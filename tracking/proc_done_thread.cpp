#include "tracking/proc_done_thread.h"

#include <system_error>
#include <thread>

namespace tracking {

TProcDoneThread::TProcDoneThread(core::KernelHandle process, std::function<void()> notice)
    : ProcessHandle(std::move(process)), notice_(std::move(notice)) {}

void TProcDoneThread::Start(core::KernelHandle process, std::function<void()> notice) {
    // The watch is complete before its thread begins to wait; the thread owns it.
    std::unique_ptr<TProcDoneThread> watch(
        new TProcDoneThread(std::move(process), std::move(notice)));
    std::thread([watch = std::move(watch)] {
        watch->Execute();
        if (watch->notice_) watch->notice_();
    }).detach();
}

void TProcDoneThread::Execute() {
    // A failed wait is treated like the end of the process.
    if (ProcessHandle) ::WaitForSingleObject(ProcessHandle.Get(), INFINITE);
    ProcessHandle.Reset();
}

FinishSignal::FinishSignal()
    : event_(std::make_shared<core::KernelHandle>(::CreateEventA(nullptr, TRUE, FALSE, nullptr))) {
    if (!*event_) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateEvent");
    }
}

std::function<void()> FinishSignal::Notice() const {
    return [event = event_] { ::SetEvent(event->Get()); };
}

bool FinishSignal::Wait(unsigned long timeoutMs) const {
    return ::WaitForSingleObject(event_->Get(), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace tracking
