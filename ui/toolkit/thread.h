#pragma once
// The thread class: a worker whose Execute runs on a thread of its own and
// whose Synchronize runs a routine on the window's thread while the worker
// waits for it. The window's thread must be the one that called
// Application::Initialize (it owns the hidden window that carries the calls).

#include "core/handles.h"

#include <functional>

namespace toolkit {

class Thread {
public:
    virtual ~Thread() = default;
    // Starts Execute. With `freeOnTerminate` the object deletes itself once
    // Execute and OnTerminate are done (it must have been made with new).
    void Start(bool freeOnTerminate);
    // Waits for the thread to end (not for a self-deleting one).
    void WaitFor();

protected:
    virtual void Execute() = 0;
    // Runs on the window's thread after Execute returns.
    virtual void OnTerminate() {}

private:
    static unsigned long __stdcall ThreadProc(void* self);
    core::KernelHandle handle_;
    bool freeOnTerminate_ = false;
};

// Runs `routine` on the window's thread and returns when it is done. Called
// on the window's thread itself, it runs the routine at once.
void Synchronize(const std::function<void()>& routine);

// Sets up the hidden window that carries Synchronize calls; the application
// calls it on the window's thread.
void InitializeSynchronize();

}  // namespace toolkit
