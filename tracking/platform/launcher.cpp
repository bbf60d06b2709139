#include "tracking/platform/launcher.h"

#include "core/lazy_proc.h"
#include "core/text.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <vector>

namespace tracking {
namespace {

// Not in every SDK's headers.
constexpr DWORD kErrorElevationRequired = 740;

constexpr DWORD kCreationFlags = NORMAL_PRIORITY_CLASS | DETACHED_PROCESS;

bool IsQuoted(const std::string& program) {
    return !program.empty() && program.front() == '"';
}

// The path without the quotes the user may have put around it.
std::string Unquoted(const std::string& program) {
    if (!IsQuoted(program)) return program;
    const size_t end = program.find('"', 1);
    return program.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

const char* OrNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// Creates the process; in a job it starts suspended so that nothing it starts
// can run outside the job. On failure the last error holds the cause.
core::KernelHandle CreateInstallProcess(const std::string& program, const std::string& parameters,
                                        InstallJob* job) {
    std::string commandLine = BuildCommandLine(program, parameters);
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    const std::string folder = LaunchFolder(program);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const DWORD flags = kCreationFlags | (job ? CREATE_SUSPENDED : 0);
    if (!::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          OrNull(folder), &startup, &info)) {
        return {};
    }
    core::KernelHandle process(info.hProcess);
    core::KernelHandle thread(info.hThread);
    if (job) {
        if (!::AssignProcessToJobObject(job->Get(), process.Get())) {
            // It has not run a single instruction; a process the wait cannot see
            // would make the wait end at once, so it is not started at all.
            const DWORD error = ::GetLastError();
            ::TerminateProcess(process.Get(), error);
            ::SetLastError(error);
            return {};
        }
        ::ResumeThread(thread.Get());
    }
    return process;
}

}  // namespace

std::string BuildCommandLine(const std::string& program, const std::string& parameters) {
    const bool needsQuotes =
        !IsQuoted(program) && program.find_first_of(" \t") != std::string::npos;
    std::string commandLine = needsQuotes ? '"' + program + '"' : program;
    if (!parameters.empty()) commandLine += " " + parameters;
    return commandLine;
}

std::string LaunchFolder(const std::string& program) {
    return std::string(core::FolderPart(Unquoted(program)));
}

core::KernelHandle StartElevated(const std::string& program, const std::string& parameters) {
    const std::string file = Unquoted(program);
    const std::string folder = LaunchFolder(program);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = "runas";
    info.lpFile = file.c_str();
    info.lpParameters = OrNull(parameters);
    info.lpDirectory = OrNull(folder);
    info.nShow = SW_SHOWNORMAL;
    auto shellExecute =
        core::LazyProc<decltype(::ShellExecuteExA)>("shell32.dll", "ShellExecuteExA");
    if (!shellExecute) return {};
    if (!shellExecute(&info)) return {};
    // Success without a process: the shell handed the file to a running program.
    if (!info.hProcess) ::SetLastError(ERROR_SUCCESS);
    return core::KernelHandle(info.hProcess);
}

bool LaunchInstaller(const std::string& program, const std::string& parameters,
                     ProcessNotice onFinished, InstallJob* job, WatchFailure onFailure) {
    core::KernelHandle process = CreateInstallProcess(program, parameters, job);
    if (!process && ::GetLastError() == kErrorElevationRequired) {
        process = StartElevated(program, parameters);
        if (process && job) {
            // The shell has already let it run; what it started so far may escape.
            ::AssignProcessToJobObject(job->Get(), process.Get());
        }
        if (!process && ::GetLastError() == ERROR_SUCCESS) {
            // The shell reported success without a process to watch (it handed the
            // file to a running program); the watch then has nothing to wait for.
            TProcDoneThread::Start({}, std::move(onFinished), std::move(onFailure));
            return true;
        }
    }
    if (!process) return false;
    TProcDoneThread::Start(std::move(process), std::move(onFinished), std::move(onFailure));
    return true;
}

std::string FailedLaunchMessage(unsigned long code, const std::string& programName) {
    // Every insert a message may name gets an argument (the program name for %1,
    // empty texts beyond), so no message can read past the argument array.
    std::vector<DWORD_PTR> inserts(99, reinterpret_cast<DWORD_PTR>(""));
    inserts[0] = reinterpret_cast<DWORD_PTR>(programName.c_str());
    char text[512];
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, code,
                         0, text, sizeof text, reinterpret_cast<va_list*>(inserts.data()));
    std::string message(text, length);
    // System texts end with a line break, which a status line must not show.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n'))
        message.pop_back();
    return message;
}

std::string FailedLaunchText(unsigned long code, const std::string& programName) {
    const std::string reason = FailedLaunchMessage(code, programName);
    const std::string number = "error " + std::to_string(code);
    return programName + " cannot be started: " +
           (reason.empty() ? number : reason + " (" + number + ")");
}

namespace {

auto* MessageBeepFunction() {
    return core::LazyProc<decltype(::MessageBeep)>("user32.dll", "MessageBeep");
}

}  // namespace

void SoundInstallFinished() {
    if (auto beep = MessageBeepFunction()) beep(MB_ICONASTERISK);
}

void PrepareInstallFinishedSound() {
    MessageBeepFunction();
    // Wine keeps the beep setting in a volatile key that the first look at
    // it in a session makes; looking now, silently, makes it before the
    // first picture rather than at the beep, between the pictures.
    if (auto ask = core::LazyProc<decltype(::SystemParametersInfoA)>("user32.dll",
                                                                     "SystemParametersInfoA")) {
        BOOL beepOn = FALSE;
        ask(SPI_GETBEEP, 0, &beepOn, 0);
    }
}

}  // namespace tracking
