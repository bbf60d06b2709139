// Runs one command line and prints its wall time and peak memory:
//   milliseconds peak-working-set-KB peak-private-KB exit-code
// Standard output of the child is thrown away.

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

// Starts the child with its output sent to NUL, samples its memory until it ends, then prints the
// four numbers. The child's exit code is only printed; this program returns 0 whenever the child
// could be started.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: regbench-measure COMMAND-LINE\n");
        return 2;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        // Quoted again so that an argument with spaces stays one: tool and "a b" become "tool" "a
        // b".
        commandLine += std::string("\"") + argv[i] + "\"";
    }
    // TRUE makes the NUL handle inheritable; the child can use it only because CreateProcessA is
    // also told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul = ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // This flag covers all three standard handles, so error and input must be filled in too,
    // though only output is redirected.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nul;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, stop;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", commandLine.c_str(), ::GetLastError());
        return 1;
    }
    // Under Wine a process's counters vanish with it: sample them while it runs.
    size_t peakWorkingSet = 0;
    size_t peakPrivate = 0;
    // Samples before it waits, so even a very short child gets a first reading. The wait doubles
    // as the 10 ms pause between samples, and a failed reading leaves the earlier peaks as they
    // are.
    for (;;) {
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        if (::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory)) {
            peakWorkingSet = std::max(peakWorkingSet, memory.PeakWorkingSetSize);
            peakPrivate = std::max(peakPrivate, memory.PeakPagefileUsage);
        }
        if (::WaitForSingleObject(process.hProcess, 10) != WAIT_TIMEOUT) break;
    }
    ::QueryPerformanceCounter(&stop);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Ticks over ticks per second, times 1000: 25,000,000 ticks at 10,000,000 a second are 2500
    // ms.
    double ms = 1000.0 * static_cast<double>(stop.QuadPart - start.QuadPart) /
                static_cast<double>(frequency.QuadPart);
    std::printf("%.0f %zu %zu %lu\n", ms, peakWorkingSet / 1024, peakPrivate / 1024, exitCode);
    return 0;
}
