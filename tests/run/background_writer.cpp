// A program that changes things in the background, as a busy machine does
// while an installer runs. It does nothing on its own time: a test asks it,
// by a request file in CONTROL, and waits until the file is gone, which says
// the work is done.
//   CONTROL\tick  rewrites a file, a key of its own INI file and a registry
//                 value below HKEY_CURRENT_USER, each with the next number;
//   CONTROL\late  creates a file of its own, once.
//   background_writer FILE INI KEY CONTROL LATEFILE
// It runs until it is ended. With --once it writes FILE and a value Once
// below HKEY_CURRENT_USER\KEY a single time and ends, as a program does that
// runs once on its own while nothing is installing.
//   background_writer --once FILE KEY

#include <windows.h>

#include <string>

namespace {

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Writes `text`; with a `tick`, the file's last-write time is put `tick`
// minutes ahead of the clock, so that every rewrite has a later time than
// the one before, however quickly the rewrites come, and is newer than any
// picture taken.
void WriteText(const std::string& path, const std::string& text, unsigned long tick = 0) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    if (tick == 0) {
        ::CloseHandle(file);
        return;
    }
    FILETIME time{};
    ::GetSystemTimeAsFileTime(&time);
    ULARGE_INTEGER ticks{{time.dwLowDateTime, time.dwHighDateTime}};
    ticks.QuadPart += tick * 60ULL * 10000000ULL;
    time = {ticks.LowPart, ticks.HighPart};
    ::SetFileTime(file, nullptr, nullptr, &time);
    ::CloseHandle(file);
}

bool SetTick(const std::string& key, const char* name, const std::string& text) {
    HKEY handle = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const bool set =
        ::RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    ::RegCloseKey(handle);
    return set;
}

void Tick(const std::string& file, const std::string& ini, const std::string& key,
          unsigned long tick) {
    const std::string text = std::to_string(tick);
    // Always the same size: only the content and the time tell the rewrite.
    WriteText(file, std::string(12 - text.size(), '0') + text, tick);
    ::WritePrivateProfileStringA("Writer", "Tick", text.c_str(), ini.c_str());
    SetTick(key, "Tick", text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--once") {
        WriteText(argv[2], "once");
        return SetTick(argv[3], "Once", "once") && Exists(argv[2]) ? 0 : 1;
    }
    if (argc != 6) return 2;
    const std::string file = argv[1];
    const std::string ini = argv[2];
    const std::string key = argv[3];
    const std::string control = argv[4];
    const std::string late = argv[5];
    const std::string tickRequest = control + "\\tick";
    const std::string lateRequest = control + "\\late";
    for (unsigned long tick = 1;;) {
        if (Exists(tickRequest)) {
            Tick(file, ini, key, tick++);
            ::DeleteFileA(tickRequest.c_str());
        }
        if (Exists(lateRequest)) {
            if (!Exists(late)) WriteText(late, "late");
            ::DeleteFileA(lateRequest.c_str());
        }
        // The requests are looked for, not waited on with a time in mind.
        ::Sleep(20);
    }
}
