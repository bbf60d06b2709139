#pragma once
// A program under test, started as a person would start it: its own process,
// its own windows. Ending the owner ends the program if it still runs, so a
// failed test leaves no window behind.

#include "core/handles.h"
#include "tests/ui_driver/wait.h"

#include <string>

namespace uidriver {

class Program {
public:
    // Starts commandLine (program path quoted by the caller as needed) in
    // currentDir (empty: the driver's own). Raises DriverError when it cannot start.
    static Program Start(const std::string& commandLine, const std::string& currentDir = "");

    Program(Program&&) noexcept = default;
    Program& operator=(Program&&) noexcept = default;
    ~Program() { End(); }

    unsigned long Id() const { return id_; }
    bool Running() const;

    // Waits for the program to end by itself and returns its exit code;
    // raises DriverError when it still runs after timeout.
    unsigned long WaitForExit(Timeout timeout = kDefaultTimeout);

    // Ends the program at once if it still runs (the test is over).
    void End();

private:
    Program(core::KernelHandle process, unsigned long id) : process_(std::move(process)), id_(id) {}

    core::KernelHandle process_;
    unsigned long id_ = 0;
};

}  // namespace uidriver
