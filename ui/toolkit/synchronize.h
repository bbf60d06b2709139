#pragma once
// Synchronize: a worker thread runs a routine on the window's thread and waits
// for it. The window's thread must be the one that called
// Application::Initialize (it owns the hidden window that carries the calls).

#include <functional>

namespace toolkit {

// Runs `routine` on the window's thread and returns when it is done. Called
// on the window's thread itself, it runs the routine at once.
void Synchronize(const std::function<void()>& routine);

// Sets up the hidden window that carries Synchronize calls; the application
// calls it on the window's thread.
void InitializeSynchronize();

}  // namespace toolkit
