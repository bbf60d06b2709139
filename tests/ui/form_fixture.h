#pragma once
// The main window made in-process over a table of drives, with every help
// request captured.

#include "tests/settings/settings_fixture.h"
#include "ui/main_form.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace uitest {

struct HelpCall {
    unsigned command;
    unsigned long data;
    bool operator==(const HelpCall&) const = default;
};

// Drive letter -> drive type, as GetLogicalDrives and GetDriveTypeA would answer.
using DriveTable = std::map<char, UINT>;

ui::DriveListing ListingOf(const DriveTable& table);

// What a start of the window is given.
struct FormSetup {
    DriveTable drives = {{'c', DRIVE_FIXED}};
    std::string commandLine = "\"C:\\sentrix.exe\"";
    std::string programPath = "C:\\Program Files\\Sentrix\\sentrix.exe";
    // The settings key to start on; null: a key of the fixture's own, so
    // every start is a first start.
    const testsupport::SettingsFixture* settings = nullptr;
};

// The one-time start list that the window of a fixture writes to, beside
// its settings key.
std::string RunOnceKeyPathOf(const testsupport::SettingsFixture& settings);

class FormFixture {
public:
    explicit FormFixture(const DriveTable& drives = {{'c', DRIVE_FIXED}},
                         const std::string& commandLine = "\"C:\\sentrix.exe\"");
    explicit FormFixture(const FormSetup& setup);
    ~FormFixture();

    ui::TForm1& form() { return *form_; }
    int Page() { return form_->NotebookSub().ActivePage(); }
    void Click(int id) { SendMessageA(form_->Item(id), BM_CLICK, 0, 0); }
    void Type(int id, const std::string& text) { form_->SetText(id, text); }
    // Clicks Next (or Prev) until the window shows `page`; fails after 20 clicks.
    void WalkTo(int page);
    // Checks every skip box (or none).
    void CheckSkipBoxes(bool checked);
    // Lets the window's pending messages run.
    void Pump();

    std::vector<HelpCall> help;
    // How often the window ended the program (after storing a run at a shutdown).
    int programEnds = 0;
    // Runs at each help request, before it is recorded.
    std::function<void(const HelpCall&)> onHelp;

private:
    bool ownsHook_ = false;  // the hook that fails a test on an unexpected box
    std::unique_ptr<testsupport::SettingsFixture> ownSettings_;
    std::unique_ptr<ui::TForm1> form_;
};

}  // namespace uitest
