/*
 * Runs a worker's Execute on its own thread, then its OnTerminate on the window's thread by way of
 * Synchronize. Start hands the object to ThreadProc, which deletes it at the end if asked to.
 * Synchronize sends a SyncCall to the hidden window made by InitializeSynchronize, and SyncProc
 * runs the routine and stores any exception for the sender.
 */
#include "ui/toolkit/thread.h"

#include <windows.h>

#include <exception>
#include <stdexcept>
#include <system_error>

namespace toolkit {
namespace {

constexpr UINT kSyncMessage = WM_APP + 1;
constexpr char kSyncClass[] = "SentrixSynchronize";

HWND gSyncWindow = nullptr;
DWORD gWindowThread = 0;

struct SyncCall {
    const std::function<void()>* routine;
    std::exception_ptr failure;
};

LRESULT CALLBACK SyncProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kSyncMessage) {
        auto* call = reinterpret_cast<SyncCall*>(lParam);
        try {
            (*call->routine)();
        } catch (...) {
            call->failure = std::current_exception();
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void InitializeSynchronize() {
    if (gSyncWindow) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = SyncProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSyncClass;
    RegisterClassA(&wc);
    gSyncWindow = CreateWindowExA(0, kSyncClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);
    gWindowThread = GetCurrentThreadId();
}

void Synchronize(const std::function<void()>& routine) {
    if (!gSyncWindow || GetCurrentThreadId() == gWindowThread) {
        routine();
        return;
    }
    // SendMessage waits for the window's thread, which runs the call inside
    // any of its message loops (also a modal one, or the abort check's pump).
    SyncCall call{&routine, nullptr};
    // The send blocks until SyncProc returns, so the record on this stack outlives its use.
    SendMessageA(gSyncWindow, kSyncMessage, 0, reinterpret_cast<LPARAM>(&call));
    if (call.failure) std::rethrow_exception(call.failure);
}

void Thread::Start(bool freeOnTerminate) {
    // Set before the thread exists, because ThreadProc reads it and may finish before CreateThread
    // returns.
    freeOnTerminate_ = freeOnTerminate;
    HANDLE h = CreateThread(nullptr, 0, &Thread::ThreadProc, this, 0, nullptr);
    if (!h)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Cannot start a thread");
    // Tests the parameter, not the field: a self-deleting object may already be gone here. Closing
    // the handle does not stop the thread.
    if (freeOnTerminate)
        CloseHandle(h);
    else
        handle_.Reset(h);
}

void Thread::WaitFor() {
    // The handle is signalled when ThreadProc has ended, so OnTerminate has run by then. Without a
    // kept handle this returns at once.
    if (handle_) WaitForSingleObject(handle_.Get(), INFINITE);
}

unsigned long __stdcall Thread::ThreadProc(void* self) {
    auto* thread = static_cast<Thread*>(self);
    try {
        thread->Execute();
    } catch (...) {
        // A worker's failure ends the worker only.
    }
    try {
        // A failure in OnTerminate comes back through Synchronize and is dropped here, so that the
        // deletion below still happens.
        Synchronize([thread] { thread->OnTerminate(); });
    } catch (...) {
    }
    // Must stay last, as nothing may touch the object afterwards.
    if (thread->freeOnTerminate_) delete thread;
    return 0;
}

}  // namespace toolkit
