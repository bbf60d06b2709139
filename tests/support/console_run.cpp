#include "tests/support/console_run.h"

#include "core/handles.h"
#include "core/work_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace testsupport {
namespace {

// Appends what the pipe holds now, without waiting for more.
void ReadAvailable(HANDLE pipe, std::string& text) {
    char buffer[4096];
    DWORD available = 0;
    while (::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available != 0) {
        DWORD got = 0;
        if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) ||
            got == 0) {
            return;
        }
        text.append(buffer, got);
    }
}

}  // namespace

ProgramRun RunProgram(const std::string& commandLine, const std::string& currentDir,
                      const InputFeed* feed) {
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    core::KernelHandle outRead, outWrite, errRead, errWrite, inRead, inWrite;
    if (!::CreatePipe(outRead.Receive(), outWrite.Receive(), &inherit, 0) ||
        !::CreatePipe(errRead.Receive(), errWrite.Receive(), &inherit, 0) ||
        (feed && !::CreatePipe(inRead.Receive(), inWrite.Receive(), &inherit, 0))) {
        ADD_FAILURE() << "CreatePipe failed";
        return run;
    }
    ::SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0);
    if (feed) ::SetHandleInformation(inWrite.Get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION info{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // Wine now and then fails a start with an internal error, the new
    // process having ended before it ran; such a start is made again.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                   nullptr, currentDir.empty() ? nullptr : currentDir.c_str(),
                                   &startup, &info);
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) {
        ADD_FAILURE() << "cannot start " << commandLine << ": " << ::GetLastError();
        return run;
    }
    core::KernelHandle process(info.hProcess), thread(info.hThread);
    outWrite.Reset();
    errWrite.Reset();
    inRead.Reset();
    bool fed = false;

    // Both pipes are emptied while the program runs, so a chatty program never
    // blocks on a full pipe. The end of the program, not the end of the pipes,
    // ends the run: a process the program started (Wine's desktop process
    // among them) may keep a copy of the pipes open for much longer.
    for (;;) {
        DWORD state = ::WaitForSingleObject(process.Get(), 10);
        ReadAvailable(outRead.Get(), run.out);
        ReadAvailable(errRead.Get(), run.err);
        if (state != WAIT_TIMEOUT) break;
        if (feed && !fed && run.err.find(feed->after) != std::string::npos) {
            DWORD written = 0;
            if (!feed->text.empty()) {
                ::WriteFile(inWrite.Get(), feed->text.data(), static_cast<DWORD>(feed->text.size()),
                            &written, nullptr);
            }
            if (feed->then) feed->then();
            fed = true;
        }
    }
    ::GetExitCodeProcess(process.Get(), &run.exitCode);
    return run;
}

std::string BuiltProgram(const std::string& fileName) {
    return core::ProgramDir() + fileName;
}

}  // namespace testsupport
