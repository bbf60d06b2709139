#pragma once
// The main window made in-process over a table of drives, with every help
// request captured.

#include "ui/main_form.h"

#include <windows.h>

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

class FormFixture {
public:
    explicit FormFixture(const DriveTable& drives = {{'c', DRIVE_FIXED}},
                         const std::string& commandLine = "\"C:\\sentrix.exe\"");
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

private:
    std::unique_ptr<ui::TForm1> form_;
};

}  // namespace uitest
