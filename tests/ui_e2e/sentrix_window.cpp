#include "tests/ui_e2e/sentrix_window.h"

#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/ui_driver/driver_error.h"
#include "tests/ui_driver/wizard_map.h"
#include "ui/control_ids.h"

namespace e2e {

using uidriver::Control;

std::string SentrixWindow::ProgramPath() {
    return testsupport::BuiltProgram("sentrix.exe");
}

SentrixWindow::SentrixWindow(const std::string& arguments, const std::string& currentDir)
    : SentrixWindow(Started{},
                    "\"" + ProgramPath() + "\"" + (arguments.empty() ? "" : " " + arguments),
                    currentDir) {}

SentrixWindow SentrixWindow::WithCommandLine(const std::string& commandLine) {
    return SentrixWindow(Started{}, commandLine, "");
}

SentrixWindow::SentrixWindow(Started, const std::string& commandLine, const std::string& currentDir)
    : program_([&] {
          if (!core::IsExistingFile(ProgramPath())) {
              throw uidriver::DriverError(ProgramPath() + " has not been built");
          }
          return uidriver::Program::Start(commandLine, currentDir);
      }()),
      main_(uidriver::WaitForTopWindow(program_.Id(), ui::kMainWindowClass, ui::kMainWindowTitle)) {
}

Control SentrixWindow::operator[](int id) const {
    return uidriver::FindControl(main_, id, uidriver::ControlName(id));
}

void SentrixWindow::Next() const {
    uidriver::Click((*this)[ui::kIdBtnNext]);
}

void SentrixWindow::Prev() const {
    uidriver::Click((*this)[ui::kIdBtnPrev]);
}

int SentrixWindow::CurrentPage() const {
    for (int page = 0; page <= uidriver::kInstallingPage; ++page) {
        if (uidriver::IsShown((*this)[uidriver::PageControls(page).front().id])) return page;
    }
    return -1;
}

void SentrixWindow::WalkTo(int page) const {
    for (int step = 0; step < uidriver::kPageCount && CurrentPage() != page; ++step) Next();
    if (CurrentPage() != page) {
        throw uidriver::DriverError("Next did not lead to page " + std::to_string(page) +
                                    "; the wizard shows page " + std::to_string(CurrentPage()));
    }
}

}  // namespace e2e
