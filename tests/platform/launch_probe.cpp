// A stand-in install program for the launcher tests. It writes three lines to
// the file named by the environment variable SENTRIX_PROBE_OUT: its command
// line, its current folder and its own path. Then, as its arguments ask:
//   --spawn RELEASE      starts a copy of itself that waits for RELEASE, and ends
//   --wait-for RELEASE   waits until the file RELEASE exists, and ends
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string OutputPath() {
    char path[MAX_PATH * 4];
    const DWORD length = ::GetEnvironmentVariableA("SENTRIX_PROBE_OUT", path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool WriteReport(const std::string& outPath) {
    char folder[MAX_PATH * 4] = {};
    ::GetCurrentDirectoryA(sizeof folder, folder);
    char self[MAX_PATH * 4] = {};
    ::GetModuleFileNameA(nullptr, self, sizeof self);
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "%s\n%s\n%s\n", ::GetCommandLineA(), folder, self);
    return std::fclose(out) == 0;
}

void WaitForFile(const char* path) {
    // Bounded, so a failed test leaves no process behind for long.
    for (int i = 0; i < 1200 && ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES; ++i)
        ::Sleep(50);
}

// Starts a copy of this program, reporting to "<out>.child", that waits for `release`.
bool SpawnWaitingChild(const std::string& outPath, const char* release) {
    char self[MAX_PATH * 4] = {};
    ::GetModuleFileNameA(nullptr, self, sizeof self);
    std::string commandLine = std::string("\"") + self + "\" --wait-for \"" + release + "\"";
    ::SetEnvironmentVariableA("SENTRIX_PROBE_OUT", (outPath + ".child").c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                          nullptr, nullptr, &startup, &info)) {
        return false;
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outPath = OutputPath();
    if (outPath.empty() || !WriteReport(outPath)) return 2;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--wait-for") == 0) WaitForFile(argv[i + 1]);
        if (std::strcmp(argv[i], "--spawn") == 0 && !SpawnWaitingChild(outPath, argv[i + 1]))
            return 3;
    }
    return 0;
}
