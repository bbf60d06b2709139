/*
 * Starts a child process and keeps its handle, through which it is polled, waited for or ended.
 * Without a handle it counts as not running: WaitForExit throws and End does nothing.
 */
#include "tests/ui_driver/program.h"

#include "tests/ui_driver/driver_error.h"

#include <windows.h>

#include <vector>

namespace uidriver {

Program Program::Start(const std::string& commandLine, const std::string& currentDir) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcess takes a writable buffer, so the text is copied and given its own terminating
    // null.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          currentDir.empty() ? nullptr : currentDir.c_str(), &startup, &info)) {
        throw DriverError("cannot start " + commandLine + " (error " +
                          std::to_string(::GetLastError()) + ")");
    }
    core::KernelHandle thread(info.hThread);
    return Program(core::KernelHandle(info.hProcess), info.dwProcessId);
}

bool Program::Running() const {
    // A wait of zero only asks: a timeout means the process has not ended.
    return process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

unsigned long Program::WaitForExit(Timeout timeout) {
    if (!process_) throw DriverError("no program to wait for");
    if (::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) !=
        WAIT_OBJECT_0) {
        // Whole seconds, rounded down: 2500 ms reads as 2 s.
        throw DriverError("program " + std::to_string(id_) + " still runs after " +
                          std::to_string(timeout.count() / 1000) + " s");
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void Program::End() {
    // TerminateProcess returns before the process is gone, hence the wait of up to 10 s after it.
    if (!Running()) return;
    ::TerminateProcess(process_.Get(), 1);
    ::WaitForSingleObject(process_.Get(), 10000);
}

}  // namespace uidriver
