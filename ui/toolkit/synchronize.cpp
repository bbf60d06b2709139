/*
 * Carries a routine from a worker to the thread that owns a hidden message-only window.
 * Synchronize sends the window a pointer to a SyncCall, SyncProc runs the routine there, and an
 * exception travels back in the same record. InitializeSynchronize must come first, since the
 * thread that calls it becomes the one routines run on.
 */
#include "ui/toolkit/synchronize.h"

#include <windows.h>

#include <exception>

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
            // An exception must not leave a window procedure, so it is stored for the waiting
            // caller to rethrow.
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
    // Before the window exists the routine runs on the calling thread, whichever that is.
    if (!gSyncWindow || GetCurrentThreadId() == gWindowThread) {
        routine();
        return;
    }
    // SendMessage waits for the window's thread, which runs the call inside
    // any of its message loops (also a modal one, or the abort check's pump).
    SyncCall call{&routine, nullptr};
    // The record can live on this stack because the send does not return before SyncProc is done
    // with it.
    SendMessageA(gSyncWindow, kSyncMessage, 0, reinterpret_cast<LPARAM>(&call));
    if (call.failure) std::rethrow_exception(call.failure);
}

}  // namespace toolkit
