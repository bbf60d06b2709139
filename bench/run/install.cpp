// The install program of the whole-run benchmark, started by `sentrix-cli
// track`: changes about 1% of what the run watches.
//
//   bench-run-install TREE PLAN KEYS INI...
//
// Plays on TREE the file changes of PLAN (the lines of bench/files/install.py
// --plan: delete, rewrite or add beside, a tab, a path below TREE) and adds
// a folder of 20 files, as install.py does; gives the registry branch of KEYS
// keys regbench-generate's install (started from this program's folder); and
// changes a key, adds a key and adds a section in each INI file. The plan is
// made beforehand so that the install costs the run no walk of its own.

#include "core/handles.h"
#include "core/long_path.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void WriteFile(const std::wstring& path, DWORD disposition, const std::string& text) {
    core::FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    ::SetFilePointer(file.Get(), 0, nullptr, FILE_END);
    DWORD written = 0;
    ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool ChangeFiles(const std::wstring& tree, const char* planPath) {
    std::ifstream plan(planPath);
    if (!plan) return false;
    unsigned changed = 0;
    std::string line;
    while (std::getline(plan, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string action = line.substr(0, tab);
        const std::wstring relative = core::Wide(line.substr(tab + 1));
        const std::wstring path = tree + L"\\" + relative;
        if (action == "delete") {
            ::DeleteFileW(path.c_str());
        } else if (action == "rewrite") {
            WriteFile(path, OPEN_EXISTING, "installed");
        } else {
            const size_t slash = path.rfind(L'\\');
            WriteFile(path.substr(0, slash + 1) + L"new-" + path.substr(slash + 1), CREATE_ALWAYS,
                      "new file");
        }
        ++changed;
    }
    const std::wstring folder = tree + L"\\Installed App";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int k = 0; k < 20; ++k) {
        WriteFile(folder + L"\\part" + std::to_wstring(k) + L".dll", CREATE_ALWAYS,
                  std::string(k, 'x'));
    }
    std::printf("files: %u changed as planned, 20 added in a new folder\n", changed);
    return true;
}

bool InstallRegistry(const char* keys) {
    char self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder(self, length);
    folder.resize(folder.rfind('\\') + 1);
    std::string command = "\"" + folder + "regbench-generate.exe\" install " + keys;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return false;
    }
    core::KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode == 0;
}

void ChangeIni(const char* ini) {
    ::WritePrivateProfileStringA("Settings", "Key3", "changed by the install", ini);
    ::WritePrivateProfileStringA("Settings", "InstalledBy", "bench-run-install", ini);
    ::WritePrivateProfileStringA("Installed App", "Path", "C:\\Program Files\\Installed App", ini);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench-run-install TREE PLAN KEYS INI...\n");
        return 2;
    }
    if (!ChangeFiles(core::LongPath(argv[1]), argv[2])) {
        std::fprintf(stderr, "bench-run-install: cannot read the plan %s\n", argv[2]);
        return 1;
    }
    if (!InstallRegistry(argv[3])) {
        std::fprintf(stderr, "bench-run-install: the registry install failed\n");
        return 1;
    }
    for (int i = 4; i < argc; ++i) ChangeIni(argv[i]);
    return 0;
}
