#include "tests/ui/form_fixture.h"

#include "ui/toolkit/application.h"

#include <gtest/gtest.h>

namespace uitest {

ui::DriveListing ListingOf(const DriveTable& table) {
    return {[table] {
                DWORD mask = 0;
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
    const testsupport::SettingsFixture* settings = setup.settings;
    if (!settings) {
        ownSettings_ = std::make_unique<testsupport::SettingsFixture>();
        settings = ownSettings_.get();
    }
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
    toolkit::App().SetHelpHook(nullptr);
    toolkit::App().SetHelpSystem(nullptr);
}

void FormFixture::WalkTo(int page) {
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
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace uitest
