#pragma once
// Runs a console program and collects what it printed.

#include <functional>
#include <string>

namespace testsupport {

struct ProgramRun {
    unsigned long exitCode = 0;
    std::string out;  // standard output, bytes as written
    std::string err;  // standard error
};

// Typed into the program's standard input (a pipe) once its standard error
// holds `after`; `then`, when set, is called at that moment too (and the
// program's pipes wait meanwhile), so that a test acts at a step the program
// reports.
struct InputFeed {
    std::string after;
    std::string text;
    std::function<void()> then;
};

// Starts commandLine (program path quoted by the caller as needed) with
// redirected output, waits for it to end. Fails the test when it cannot start.
// Without a feed the program has no standard input.
ProgramRun RunProgram(const std::string& commandLine, const std::string& currentDir = "",
                      const InputFeed* feed = nullptr);

// The full path of a program built beside the running test executable.
std::string BuiltProgram(const std::string& fileName);

}  // namespace testsupport
