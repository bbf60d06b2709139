// A program that keeps changing things in the background, as a busy machine
// does while an installer runs: every half second it rewrites a file, a key
// of its own INI file and a registry value below HKEY_CURRENT_USER. Once the
// trigger file exists it also creates a file of its own, once.
//   background_writer FILE INI KEY TRIGGER LATEFILE
// It runs until it is ended. With --once it writes FILE and a value Once
// below HKEY_CURRENT_USER\KEY a single time and ends, as a program does that
// runs once on its own while nothing is installing.
//   background_writer --once FILE KEY

#include <windows.h>

#include <string>

namespace {

bool Exists(const char* path) {
    return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void WriteText(const char* path, const std::string& text) {
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

bool SetTick(const char* key, const char* name, const std::string& text) {
    HKEY handle = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const bool set =
        ::RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    ::RegCloseKey(handle);
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--once") {
        WriteText(argv[2], "once");
        return SetTick(argv[3], "Once", "once") &&
                       ::GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES
                   ? 0
                   : 1;
    }
    if (argc != 6) return 2;
    const char* file = argv[1];
    const char* ini = argv[2];
    const char* key = argv[3];
    const char* trigger = argv[4];
    const char* late = argv[5];
    for (unsigned long tick = 1;; ++tick) {
        const std::string text = std::to_string(tick);
        // Always the same size: a disk picture's stamp folds the size into
        // the write time, so a size that changes with the time could cancel
        // the change out. Writes two seconds apart always show.
        WriteText(file, std::string(12 - text.size(), '0') + text);
        ::WritePrivateProfileStringA("Writer", "Tick", text.c_str(), ini);
        SetTick(key, "Tick", text);
        if (Exists(trigger) && !Exists(late)) WriteText(late, "late");
        ::Sleep(500);
    }
}
