// sentrix.exe: the wizard window.

#include "ui/main_form.h"

#include "ui/toolkit/application.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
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
