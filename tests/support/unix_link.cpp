/*
 * Maps paths through an export that Wine adds to kernel32 and uses the mapped paths in scripts for
 * the Linux shell. Without that export the mapped path is empty, which the callers here take as
 * the sign of not running under Wine. A folder link is made by mapping both ends, running ln and
 * then looking for the link from the Windows side.
 */
#include "tests/support/unix_link.h"

#include "core/handles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace testsupport {

std::string UnixPath(const std::string& windowsPath) {
    // Wine's own export that maps a Windows path to the Linux one.
    using ToUnix = char*(CDECL*)(const wchar_t*);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    // UTF-8 text never needs more UTF-16 units than it has bytes, so this size, with one more for
    // the terminator, is enough.
    std::wstring wide(windowsPath.size() + 1, L'\0');
    if (::MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, wide.data(),
                              static_cast<int>(wide.size())) == 0) {
        return {};
    }
    char* unix = toUnix(wide.c_str());
    if (!unix) return {};
    // The returned text lies on the process heap, so it is copied before it is freed.
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

std::string ThroughDriveZ(const std::string& windowsPath) {
    std::string path = UnixPath(windowsPath);
    if (path.empty()) return {};
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return "Z:" + path;
}

void RunUnixShell(const std::string& script) {
    // Wine starts a Linux program through CreateProcess but cannot wait for
    // it, so the script ends by making a marker file, and we wait for that.
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH];
    ASSERT_NE(::GetTempPathA(MAX_PATH, temp), 0u);
    const std::string marker = std::string(temp) + "unix-done-" +
                               std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(counter++);
    const std::string unixMarker = UnixPath(marker);
    ASSERT_FALSE(unixMarker.empty()) << "not running under Wine";
    // With the semicolon the marker is made even when the script fails, so it means finished, not
    // succeeded. The script sits inside double quotes, so its own quoting must be single.
    std::string commandLine = "Z:\\bin\\sh -c \"" + script + " ; touch '" + unixMarker + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    core::KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    // Up to 1000 waits of 10 ms, about ten seconds. Deleting succeeds only once the marker exists,
    // so one call both detects it and cleans up.
    for (int tries = 0; tries < 1000; ++tries) {
        if (::DeleteFileA(marker.c_str())) return;
        ::Sleep(10);
    }
    FAIL() << "the shell did not finish: " << script;
}

void MakeUnixFolderLink(const std::string& link, const std::string& target) {
    const size_t cut = link.find_last_of('\\');
    const std::string unixTarget = UnixPath(target);
    const std::string unixFolder = UnixPath(link.substr(0, cut));
    ASSERT_FALSE(unixTarget.empty() || unixFolder.empty()) << "not running under Wine";
    RunUnixShell("ln -s '" + unixTarget + "' '" + unixFolder + "/" + link.substr(cut + 1) + "'");
    // The script's result is not passed back, so a failed ln shows up here.
    ASSERT_NE(::GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES) << link;
}

}  // namespace testsupport
