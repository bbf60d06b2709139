// ui-driver: drives Sentrix's running windows from a shell script, one step
// per call (the screenshot script uses it). Windows are named main, picker
// or about; controls by the names of the window's code (BtnNext,
// DriveButton0, ...) or by number.
//
//   ui-driver wait WINDOW                 wait until shown; print its rectangle
//   ui-driver gone WINDOW                 wait until closed
//   ui-driver rect WINDOW                 print WIDTHxHEIGHT+LEFT+TOP (outer, screen)
//   ui-driver click WINDOW CONTROL        click, wait for the handler
//   ui-driver click-open WINDOW CONTROL   click that opens a modal box
//   ui-driver type WINDOW CONTROL TEXT    replace the edit's text by typing
//   ui-driver text WINDOW CONTROL         print the control's text
//   ui-driver wait-text WINDOW CONTROL TEXT   wait until the control shows TEXT
//   ui-driver wait-seen WINDOW CONTROL    wait until the control is seen (shown, in front)
//   ui-driver close WINDOW                the title bar's close button
//
// Exit codes: 0 done, 1 the step failed (reason on standard error), 2 usage.

#include "tests/ui_driver/driver_error.h"
#include "tests/ui_driver/input.h"
#include "tests/ui_driver/window.h"
#include "tests/ui_driver/wizard_map.h"
#include "ui/control_ids.h"

#include <cstdio>
#include <string>

namespace {

using namespace uidriver;

struct WindowKind {
    const char* name;
    const char* className;
    const char* title;
};

// A step of a tracking run (a phase over a watched folder and the registry)
// may take this long on a busy machine.
constexpr Timeout kRunStepTimeout{120000};

const WindowKind kWindows[] = {
    {"main", ui::kMainWindowClass, ui::kMainWindowTitle},
    {"picker", ui::kPickerWindowClass, ui::kPickerWindowTitle},
    {"about", ui::kAboutWindowClass, ui::kAboutWindowTitle},
};

const WindowKind& Kind(const std::string& name) {
    for (const auto& kind : kWindows) {
        if (name == kind.name) return kind;
    }
    throw DriverError("unknown window " + name + " (main, picker or about)");
}

Control Window(const std::string& name) {
    const WindowKind& kind = Kind(name);
    return WaitForTopWindow(0, kind.className, kind.title);
}

Control ControlOf(const std::string& window, const std::string& name) {
    const int id = ControlId(name);
    if (id < 0) throw DriverError("unknown control " + name);
    return FindControl(Window(window), id, name);
}

void PrintRect(const Control& window) {
    const RECT r = ScreenRect(window);
    std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
}

int Usage() {
    std::fputs(
        "usage: ui-driver wait|gone|rect|close WINDOW\n"
        "       ui-driver click|click-open|text|wait-seen WINDOW CONTROL\n"
        "       ui-driver type|wait-text WINDOW CONTROL TEXT\n",
        stderr);
    return 2;
}

int Run(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1], window = argv[2];
    if (argc == 3) {
        if (command == "wait" || command == "rect") {
            PrintRect(Window(window));
        } else if (command == "gone") {
            const WindowKind& kind = Kind(window);
            WaitOrFail([&] { return FindTopWindow(0, kind.className, kind.title) == nullptr; },
                       window + " to close");
        } else if (command == "close") {
            CloseWindow(Window(window));
        } else {
            return Usage();
        }
        return 0;
    }
    const std::string control = argv[3];
    if (argc == 4 && command == "click") {
        Click(ControlOf(window, control));
    } else if (argc == 4 && command == "click-open") {
        ClickToOpen(ControlOf(window, control));
    } else if (argc == 4 && command == "text") {
        std::printf("%s\n", TextOf(ControlOf(window, control)).c_str());
    } else if (argc == 4 && command == "wait-seen") {
        const Control seen = ControlOf(window, control);
        WaitOrFail([&] { return IsSeen(seen); }, control + " to be seen", kRunStepTimeout);
    } else if (argc == 5 && command == "type") {
        ReplaceText(ControlOf(window, control), argv[4]);
    } else if (argc == 5 && command == "wait-text") {
        const Control shown = ControlOf(window, control);
        const std::string text = argv[4];
        WaitOrFail([&] { return TextOf(shown) == text; }, control + " to show \"" + text + "\"",
                   kRunStepTimeout);
    } else {
        return Usage();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const DriverError& error) {
        std::fprintf(stderr, "ui-driver: %s\n", error.what());
        return 1;
    }
}
