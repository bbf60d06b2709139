// sentrix.exe: the wizard window.

#include "ui/main_form.h"

#include "ui/toolkit/application.h"
#include "ui/toolkit/error_report.h"

#include <windows.h>

#include <stdexcept>

namespace {

int RunWindow() {
    auto& app = toolkit::App();
    app.Initialize();
    ui::MainFormOptions options;
    options.commandLine = GetCommandLineA();
    ui::TForm1 form(std::move(options));
    if (form.RefusedStart) return 1;
    if (form.CleanRegistryFlag || app.Terminated()) return 0;
    form.Show();
    return app.Run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Whatever escapes the window is shown and ends the program with 1: an
    // unhandled failure would end it without a word (terminate, exit code 3).
    try {
        return RunWindow();
    } catch (const std::exception& failure) {
        toolkit::ShowErrorReport(nullptr, failure);
    } catch (...) {
        toolkit::ShowErrorReport(nullptr,
                                 std::runtime_error("Sentrix stopped on an unknown failure"));
    }
    return 1;
}
