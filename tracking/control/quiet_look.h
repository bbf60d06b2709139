#pragma once
// The quiet look: a wait with nothing installing between the before-pictures
// and the install, so that what changes on its own (and what any program
// start changes) can be told from the installer's doing.

#include "tracking/control/run_phases.h"

#include <string>
#include <string_view>

namespace tracking {

// Our harmless programs, beside the others: a window program and a console
// program that start and end, and do nothing else.
inline constexpr std::string_view kIdleProgram = "sentrix-idle.exe";
inline constexpr std::string_view kIdleConsoleProgram = "sentrix-idle-console.exe";

// The harmless program of the installer's kind, in the program's folder.
std::string IdleProgramPath(bool console);

// True when the file is a Windows program for the console subsystem; a DOS
// program or batch file counts as a console program too.
bool IsConsoleInstaller(const std::string& program, int32_t exeType);

// Runs once the before-pictures are taken. Starts the harmless program
// through the installer's launcher and waits for its end, waits the run's
// quietLookSeconds with nothing started, then records the control pictures,
// keeps every entry that changed since the before-pictures in the
// quiet-look work file, and makes the control pictures the run's
// before-pictures. StartTime is taken anew at the end: what finished during
// the quiet look is not the installer's. Aborted at any checkpoint; raises
// IoError when a work file fails or the harmless program cannot start.
PhaseEnd RunQuietLook(RunDescription& run, const WorkFileSet& files);

}  // namespace tracking
