// Runs one command line, waits for it, and prints its wall time and peak
// memory on one line:
//
//   bench-measure COMMAND LINE...
//   -> "elapsed_ms=123.4 peak_working_set=456789 peak_pagefile=345678 exit=0"
//
// The time runs from process creation to its end, inside Wine, so the
// start-up of Wine itself is not in it.

#include "core/handles.h"

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr DWORD kPollMilliseconds = 10;

}  // namespace

int main() {
    // Everything after our own program name, exactly as given.
    const char* line = ::GetCommandLineA();
    bool quoted = false;
    while (*line && (quoted || (*line != ' ' && *line != '\t'))) {
        if (*line == '"') quoted = !quoted;
        ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    std::string command = line;
    if (command.empty()) {
        std::fprintf(stderr, "usage: bench-measure COMMAND LINE...\n");
        return 2;
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, begin, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&begin);
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "bench-measure: cannot start: error %lu\n", ::GetLastError());
        return 1;
    }
    core::KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);

    // Wine forgets a process's counters soon after it ends, so they are read
    // while it runs; the peaks only rise, so the last reading is the peak.
    size_t peakWorkingSet = 0, peakPrivate = 0;
    auto readPeaks = [&] {
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        if (::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory)) {
            peakWorkingSet = std::max(peakWorkingSet, memory.PeakWorkingSetSize);
            peakPrivate = std::max(peakPrivate, memory.PeakPagefileUsage);
        }
    };
    while (::WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_TIMEOUT) readPeaks();
    ::QueryPerformanceCounter(&end);
    readPeaks();
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);

    const double elapsed = (end.QuadPart - begin.QuadPart) * 1000.0 / frequency.QuadPart;
    std::printf("elapsed_ms=%.1f peak_working_set=%zu peak_pagefile=%zu exit=%lu\n", elapsed,
                peakWorkingSet, peakPrivate, exitCode);
    return 0;
}
