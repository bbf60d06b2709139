/*
 * Starts the real main window inside the test process and takes it down again. A FormSetup is
 * turned into the window's options, whose callbacks lead back into the fixture: drives come from a
 * table, help requests land in a vector, and a request to end the program just counts up.
 * Construction ends with the window shown and its messages drained, so tests can click at once.
 * The message box and help hooks are shared by the process, which is why the destructor clears
 * what was set.
 */
#include "tests/ui/form_fixture.h"

#include "ui/toolkit/application.h"

#include "core/message_box.h"

#include <shlobj.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace uitest {

ui::DriveListing ListingOf(const DriveTable& table) {
    return {[table] {
                DWORD mask = 0;
                // Bit 0 stands for a, so a table of c and e gives 4 + 16 = 20. Keys must be lower
                // case, since the type lookup lowers its letter too.
                for (auto& [letter, type] : table) mask |= 1u << (letter - 'a');
                return mask;
            },
            [table](const std::string& root) -> UINT {
                auto it = table.find(static_cast<char>(tolower(root.at(0))));
                return it == table.end() ? DRIVE_NO_ROOT_DIR : it->second;
            }};
}

std::string RunOnceKeyPathOf(const testsupport::SettingsFixture& settings) {
    return settings.ParentPath() + "\\RunOnce";
}

FormFixture::FormFixture(const DriveTable& drives, const std::string& commandLine)
    : FormFixture(FormSetup{.drives = drives, .commandLine = commandLine}) {}

FormFixture::FormFixture(const FormSetup& setup) {
    toolkit::App().Initialize();
    // A box no test asked for would wait for a click that never comes: it
    // fails the test instead. Tests that expect one capture it.
    if (!core::HasMessageBoxHook()) {
        // Remembered so that the destructor leaves alone a hook that was there before.
        ownsHook_ = true;
        core::SetMessageBoxHook([](const std::string& text, const std::string& caption, unsigned) {
            ADD_FAILURE() << "unexpected message box \"" << caption << "\": " << text;
            return IDOK;
        });
    }
    const testsupport::SettingsFixture* settings = setup.settings;
    if (!settings) {
        ownSettings_ = std::make_unique<testsupport::SettingsFixture>();
        settings = ownSettings_.get();
    }
    // The program's folder exists, as it does for a real start: the report,
    // by default in that folder, is checked before a run records anything.
    ::SHCreateDirectoryExA(
        nullptr, setup.programPath.substr(0, setup.programPath.find_last_of('\\')).c_str(),
        nullptr);
    ui::MainFormOptions options;
    options.commandLine = setup.commandLine;
    options.drives = ListingOf(setup.drives);
    options.programPath = setup.programPath;
    options.settingsKeyPath = settings->KeyPath();
    options.makerKeyPath = settings->ParentPath();
    options.runOnceKeyPath = RunOnceKeyPathOf(*settings);
    options.endProgram = [this] { ++programEnds; };
    options.helpSystem = [this](HWND, unsigned command, unsigned long data) {
        if (onHelp) onHelp({command, data});
        help.push_back({command, data});
        return true;
    };
    form_ = std::make_unique<ui::TForm1>(std::move(options));
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Pump();
}

FormFixture::~FormFixture() {
    // The form goes first, while the members its callbacks write to still exist.
    form_.reset();
    if (ownsHook_) core::SetMessageBoxHook(nullptr);
    toolkit::App().SetHelpHook(nullptr);
    toolkit::App().SetHelpSystem(nullptr);
}

void FormFixture::WalkTo(int page) {
    // The bound ends the walk when a page refuses to be left.
    for (int i = 0; i < 20 && Page() != page; ++i)
        Click(Page() < page ? ui::kIdBtnNext : ui::kIdBtnPrev);
    ASSERT_EQ(Page(), page);
}

void FormFixture::CheckSkipBoxes(bool checked) {
    for (int id : form_->SkipBoxes)
        if (id) form_->SetChecked(id, checked);
}

void FormFixture::Pump() {
    MSG msg;
    // Takes a WM_QUIT as well, so a closed window's quit notice does not end a later loop.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace uitest
