#include "tests/support/console_run.h"

#include "core/handles.h"
#include "core/work_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>
#include <vector>

namespace testsupport {
namespace {

std::string Drain(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got != 0) text.append(buffer, got);
    return text;
}

}  // namespace

ProgramRun RunProgram(const std::string& commandLine, const std::string& currentDir) {
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    core::KernelHandle outRead, outWrite, errRead, errWrite;
    if (!::CreatePipe(outRead.Receive(), outWrite.Receive(), &inherit, 0) ||
        !::CreatePipe(errRead.Receive(), errWrite.Receive(), &inherit, 0)) {
        ADD_FAILURE() << "CreatePipe failed";
        return run;
    }
    ::SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION info{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          currentDir.empty() ? nullptr : currentDir.c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << commandLine << ": " << ::GetLastError();
        return run;
    }
    core::KernelHandle process(info.hProcess), thread(info.hThread);
    outWrite.Reset();
    errWrite.Reset();

    // Both pipes drain at once, so a chatty program never blocks on a full pipe.
    std::thread errReader([&] { run.err = Drain(errRead.Get()); });
    run.out = Drain(outRead.Get());
    errReader.join();
    ::WaitForSingleObject(process.Get(), INFINITE);
    ::GetExitCodeProcess(process.Get(), &run.exitCode);
    return run;
}

std::string BuiltProgram(const std::string& fileName) { return core::ProgramDir() + fileName; }

}  // namespace testsupport
