// The harmless window program a quiet look starts in place of a window
// installer: it starts as such a program does (the window system loaded, a
// window created and its first messages handled) and ends. Whatever the
// system changes for any program start then shows up during the quiet look.

#include <windows.h>

namespace {

LRESULT CALLBACK IdleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = IdleWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"SentrixIdle";
    ::RegisterClassW(&windowClass);
    // Never shown: the user sees nothing of it.
    HWND window =
        ::CreateWindowExW(0, L"SentrixIdle", L"Sentrix", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 200, 100, nullptr, nullptr, instance, nullptr);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    if (window) ::DestroyWindow(window);
    return 0;
}
