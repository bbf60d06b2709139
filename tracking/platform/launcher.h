#pragma once
// Starting the install program and watching for its end.

#include "core/handles.h"
#include "tracking/platform/install_job.h"
#include "tracking/platform/proc_done_thread.h"

#include <functional>
#include <string>

namespace tracking {

// The command line for a program and its parameters: the program path in double
// quotes when it holds a blank and is not quoted already, then " " and the
// parameters as typed when there are any.
std::string BuildCommandLine(const std::string& program, const std::string& parameters);

// The folder the program is started in: the folder part of its path (quotes
// around the path left out), empty when the path names no folder.
std::string LaunchFolder(const std::string& program);

// Starts the program with its parameters in its own folder and a completion watch
// that calls `onFinished` on the watch thread, with the exit code, once the
// process has ended (`onFailure` when the watch fails; see TProcDoneThread).
// With a job, the process is placed in it before it runs. Returns false when no
// process was started, the system's error code then being the thread's last error.
bool LaunchInstaller(const std::string& program, const std::string& parameters,
                     ProcessNotice onFinished, InstallJob* job = nullptr,
                     WatchFailure onFailure = {});

// Starts the program through the shell's "runas" verb (for a program that demands
// administrator rights); returns its process handle, or an empty handle with the
// last error set when it could not be started (ERROR_SUCCESS when the shell
// started it without a process handle to give).
core::KernelHandle StartElevated(const std::string& program, const std::string& parameters);

// The system's message text for a failed start, `programName` as its %1 insert;
// empty when the system has no text for the code.
std::string FailedLaunchMessage(unsigned long code, const std::string& programName);

// What the user is told of a failed start: the program, that it cannot be
// started, and why: "P cannot be started: TEXT (error N)", or "P cannot be
// started: error N" where the system has no text. A bare system text
// ("Internal error.") says neither which program nor that it did not start.
std::string FailedLaunchText(unsigned long code, const std::string& programName);

// The information beep that tells the user the install program has ended.
void SoundInstallFinished();

// Loads what the beep needs and reads its setting. A run calls it before its
// first picture: loading the window system may itself change the user's
// settings (Wine records font code pages, and keeps the beep setting in a key
// it makes at the first look), and such a change must not fall between the
// two pictures.
void PrepareInstallFinishedSound();

}  // namespace tracking
