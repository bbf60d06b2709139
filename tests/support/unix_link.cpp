#include "tests/support/unix_link.h"

#include "core/handles.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace testsupport {
namespace {

// Wine's own export that maps a Windows path to the Linux one.
std::string UnixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    std::wstring wide(windowsPath.size() + 1, L'\0');
    int length = ::MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, wide.data(),
                                       static_cast<int>(wide.size()));
    if (length == 0) return {};
    char* unix = toUnix(wide.c_str());
    if (!unix) return {};
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

}  // namespace

void MakeUnixFolderLink(const std::string& link, const std::string& target) {
    const std::string unixTarget = UnixPath(target);
    const std::string unixFolder = UnixPath(link.substr(0, link.find_last_of('\\')));
    ASSERT_FALSE(unixTarget.empty() || unixFolder.empty()) << "not running under Wine";
    const std::string unixLink = unixFolder + "/" + link.substr(link.find_last_of('\\') + 1);
    // Wine starts a Linux program through CreateProcess but does not let us
    // wait for it, so wait for the link to appear instead.
    std::string commandLine = "Z:\\bin\\ln -s \"" + unixTarget + "\" \"" + unixLink + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    core::KernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    for (int tries = 0; tries < 500; ++tries) {
        if (::GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) return;
        ::Sleep(20);
    }
    FAIL() << "link " << link << " did not appear";
}

}  // namespace testsupport
