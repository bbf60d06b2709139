// help_show HELPFILE viewer|popup CONTEXT: opens a stand-in main window and
// runs one help command for it, then keeps the windows on the screen until
// the main window is closed. For looking at the viewer and the pop-up, and
// for taking their pictures.

#include "ui/toolkit/help_viewer.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[2], "viewer") != 0 && std::strcmp(argv[2], "popup") != 0)) {
        std::fprintf(stderr, "usage: help_show HELPFILE viewer|popup CONTEXT\n");
        return 2;
    }
    bool popup = std::strcmp(argv[2], "popup") == 0;
    unsigned long context = std::strtoul(argv[3], nullptr, 10);

    HWND main = ::CreateWindowExW(WS_EX_CONTEXTHELP, L"STATIC", L"Sentrix",
                                  WS_CAPTION | WS_SYSMENU | WS_VISIBLE | SS_CENTER, 40, 60, 446,
                                  324, nullptr, nullptr, nullptr, nullptr);
    if (!main) return 1;
    ::SetWindowTextW(main, L"Sentrix");
    RECT place{};
    ::GetWindowRect(main, &place);
    // What's This? is asked for with the pointer on a control.
    ::SetCursorPos(place.left + 200, place.top + 120);
    unsigned command = popup ? toolkit::kHelpContextPopup : toolkit::kHelpContext;
    if (!toolkit::ShowHelp(main, argv[1], command, context)) return 1;
    // Tells a script taking pictures that the help is on the screen.
    std::printf("shown\n");
    std::fflush(stdout);

    MSG message;
    while (::IsWindow(main) && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
