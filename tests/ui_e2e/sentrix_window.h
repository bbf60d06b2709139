#pragma once
// The real sentrix.exe, started for one test, with its main window found and
// its controls at hand by identifier. The program ends with the object.

#include "tests/ui_driver/input.h"
#include "tests/ui_driver/program.h"
#include "tests/ui_driver/window.h"

#include "tracking/settings/settings.h"

#include <string>

namespace e2e {

// The choices a start of the window finds in the settings key: a later
// start (no warning) with no page skipped, the machine's drive rows as the
// window first makes them (its fixed drives watched), the INI files and the
// ignored branch of a first start, disk contents.
tracking::Settings UsualChoices();

// Replaces the settings key by these choices, as a former start stored them.
void StoreChoices(const tracking::Settings& choices);

class SentrixWindow {
public:
    // Stores `choices`, starts "<bin>\sentrix.exe" ARGUMENTS (the path quoted)
    // in currentDir and waits for the main window.
    explicit SentrixWindow(const std::string& arguments = "", const std::string& currentDir = "",
                           const tracking::Settings& choices = UsualChoices());

    // Starts the command line as given, program path and all.
    static SentrixWindow WithCommandLine(const std::string& commandLine);

    // Starts the command line on the settings key as a former run left it
    // (a stored run, say): nothing is stored first.
    static SentrixWindow OnStoredSettings(const std::string& commandLine);

    // The main window of a program started already, once it shows (after a
    // question at its start, say).
    static SentrixWindow Adopt(uidriver::Program program);

    // The full path of the program under test.
    static std::string ProgramPath();

    const uidriver::Control& Main() const { return main_; }
    uidriver::Program& Process() { return program_; }
    unsigned long ProcessId() const { return program_.Id(); }

    // A control of the main window (or of its drive rows) by identifier.
    uidriver::Control operator[](int id) const;

    void Next() const;
    void Prev() const;

    // The wizard page whose controls are shown, or -1 when none is.
    int CurrentPage() const;

    // Clicks Next until page `page` shows; raises DriverError when the walk
    // stops elsewhere.
    void WalkTo(int page) const;

private:
    struct Started {};
    // With no choices the settings key is left as it is.
    SentrixWindow(Started, const std::string& commandLine, const std::string& currentDir,
                  const tracking::Settings* choices);
    explicit SentrixWindow(uidriver::Program program);

    uidriver::Program program_;
    uidriver::Control main_;
};

}  // namespace e2e
