/*
 * Puts settings in the registry, starts the program on them, and gives a test the main window, its
 * controls and the wizard's moves. The public ways in lead to two private constructors: one can
 * store choices before it starts a command line, the other takes over a program already running,
 * and both wait for the main window. The page is read from the controls on show and each control
 * is looked up at each use, so no copy of the wizard's state can go stale.
 */
#include "tests/ui_e2e/sentrix_window.h"

#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/ui_driver/driver_error.h"
#include "tests/ui_driver/wizard_map.h"
#include "tracking/model/drive_rows.h"
#include "tracking/settings/settings_key.h"
#include "ui/control_ids.h"

namespace e2e {

using uidriver::Control;

tracking::Settings UsualChoices() {
    tracking::Settings choices;
    choices.firstTime = false;
    char windows[MAX_PATH];
    UINT n = ::GetWindowsDirectoryA(windows, sizeof windows);
    std::string dir(windows, n);
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    choices.iniFiles = {dir + "SYSTEM.INI", dir + "WIN.INI"};
    choices.keysToIgnore = {std::string(tracking::kDefaultIgnoredBranch)};
    choices.pagesToSkip = {};
    choices.drives = tracking::StoredDrives(tracking::SystemDriveRows());
    return choices;
}

// The whole tree goes first, so that a value these choices do not write cannot survive from an
// earlier run.
void StoreChoices(const tracking::Settings& choices) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, std::string(tracking::kSettingsKeyPath).c_str());
    tracking::SettingsKey key;
    tracking::WriteSettings(key, choices);
    // WriteSettings stores "First Time" "0"; a first start has none.
    if (choices.firstTime)
        ::RegDeleteTreeA(HKEY_CURRENT_USER,
                         (std::string(tracking::kSettingsKeyPath) + "\\Settings").c_str());
}

std::string SentrixWindow::ProgramPath() {
    return testsupport::BuiltProgram("sentrix.exe");
}

SentrixWindow::SentrixWindow(const std::string& arguments, const std::string& currentDir,
                             const tracking::Settings& choices)
    : SentrixWindow(Started{},
                    "\"" + ProgramPath() + "\"" + (arguments.empty() ? "" : " " + arguments),
                    currentDir, &choices) {}

SentrixWindow SentrixWindow::WithCommandLine(const std::string& commandLine) {
    const tracking::Settings choices = UsualChoices();
    return SentrixWindow(Started{}, commandLine, "", &choices);
}

SentrixWindow SentrixWindow::OnStoredSettings(const std::string& commandLine) {
    return SentrixWindow(Started{}, commandLine, "", nullptr);
}

// The lambda gets the store and the check done before the start. program_ is declared ahead of
// main_, so its process id is there for the wait.
SentrixWindow::SentrixWindow(Started, const std::string& commandLine, const std::string& currentDir,
                             const tracking::Settings* choices)
    : program_([&] {
          if (choices) StoreChoices(*choices);
          if (!core::IsExistingFile(ProgramPath())) {
              throw uidriver::DriverError(ProgramPath() + " has not been built");
          }
          return uidriver::Program::Start(commandLine, currentDir);
      }()),
      main_(uidriver::WaitForTopWindow(program_.Id(), ui::kMainWindowClass, ui::kMainWindowTitle)) {
}

SentrixWindow SentrixWindow::Adopt(uidriver::Program program) {
    return SentrixWindow(std::move(program));
}

SentrixWindow::SentrixWindow(uidriver::Program program)
    : program_(std::move(program)),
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

// The first control of each page stands for the page; the lowest page showing it wins.
int SentrixWindow::CurrentPage() const {
    for (int page = 0; page <= uidriver::kInstallingPage; ++page) {
        if (uidriver::IsShown((*this)[uidriver::PageControls(page).front().id])) return page;
    }
    return -1;
}

// Moves forward only, so a page already passed ends in the error. The step limit stops a wizard
// that stays put from looping forever.
void SentrixWindow::WalkTo(int page) const {
    for (int step = 0; step < uidriver::kPageCount && CurrentPage() != page; ++step) Next();
    if (CurrentPage() != page) {
        throw uidriver::DriverError("Next did not lead to page " + std::to_string(page) +
                                    "; the wizard shows page " + std::to_string(CurrentPage()));
    }
}

}  // namespace e2e
