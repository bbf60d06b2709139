#include "tracking/exe_type.h"

#include "core/file_exists.h"
#include "core/lazy_proc.h"
#include "core/text.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

namespace tracking {
namespace {

// The text from the last "." after the last "\" and ":", upper-cased (a-z only).
std::string UpperExtension(const std::string& name) {
    const std::string_view fileName = core::FileNamePart(name);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return core::AsciiUpper(fileName.substr(dot));
}

// A name without a "." or with fewer than three characters after its first ".".
bool IsIncompleteName(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos || name.size() - (dot + 1) < 3;
}

// Windows 95 family: the shell's executable-type answer; only its low word counts.
ExeType ClassifyByShell(const std::string& name, const std::string& extension) {
    SHFILEINFOA info{};
    auto fileInfo = core::LazyProc<decltype(::SHGetFileInfoA)>("shell32.dll", "SHGetFileInfoA");
    const DWORD_PTR answer =
        fileInfo ? fileInfo(name.c_str(), 0, &info, sizeof info, SHGFI_EXETYPE) : 0;
    switch (LOWORD(answer)) {
        case 0x454E:  // "NE"
            return 4;
        case 0x4550:  // "PE"
            return 5;
        case 0x5A4D:  // "MZ"
        case 0x4D5A:  // "MZ" as Wine's shell answers it, the letters swapped
            if (extension == ".EXE") return 1;
            if (extension == ".COM") return 2;
            if (extension == ".BAT") return 3;
            return -2;
        default:
            return extension == ".INF" ? 6 : -2;
    }
}

bool IsFolder(const std::string& name) {
    const DWORD attributes = ::GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows NT: the binary-type query. It fails for a batch file, which the
// system runs all the same (through its command interpreter), so batch files
// are known by their extension first.
ExeType ClassifyByBinaryType(const std::string& name, const std::string& extension) {
    if (extension == ".BAT" || extension == ".CMD") return 3;
    DWORD binaryType = 0;
    if (!::GetBinaryTypeA(name.c_str(), &binaryType)) return -2;
    switch (binaryType) {
        case SCS_32BIT_BINARY:
        // A 64-bit program is a Windows program like a 32-bit one; refusing it
        // would refuse nearly every installer on a 64-bit system.
        case SCS_64BIT_BINARY:
            return 5;
        case SCS_DOS_BINARY:
            if (extension == ".EXE") return 1;
            if (extension == ".COM") return 2;
            return -2;
        case SCS_WOW_BINARY:
            return 4;
        default:
            if (extension == ".INF") return 6;
            if (extension == ".BAT") return 3;
            return -2;
    }
}

}  // namespace

const PlatformVersion& CurrentPlatformVersion() {
    static const PlatformVersion version = [] {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;  // the 148-byte record
        PlatformVersion result;
        if (::GetVersionExA(&info)) {
            result.platformId = info.dwPlatformId;
            result.major = info.dwMajorVersion;
            result.minor = info.dwMinorVersion;
        }
        return result;
    }();
    return version;
}

unsigned long PlatformId() {
    return CurrentPlatformVersion().platformId;
}

ExeType GetExeType(const std::string& name, unsigned long platformId) {
    if (name.empty()) return 0;
    // Before the name test: a folder's name rarely has an extension, and
    // "incomplete" would not tell the user what is wrong.
    if (IsFolder(name)) return kExeTypeFolder;
    if (IsIncompleteName(name)) return -3;
    if (!core::IsExistingFile(name)) return -1;
    const std::string extension = UpperExtension(name);
    if (platformId == kPlatformWindows) return ClassifyByShell(name, extension);
    return ClassifyByBinaryType(name, extension);
}

std::string ExeTypeName(ExeType code) {
    switch (code) {
        case 0:
            return "(two phase operation)";
        case 1:
            return "DOS EXE file";
        case 2:
            return "DOS COM file";
        case 3:
            return "DOS batch file";
        case 4:
            return "Windows Executable";
        case 5:
            return "32-bit Windows Executable";
        case 6:
            return "Setup .INF file";
        case -1:
            return "File does not exist";
        case -2:
            return "Not an executable file";
        case -3:
            return "Incomplete name: no file extension";
        case kExeTypeFolder:
            return "This is a folder, not a file";
        default:
            return {};
    }
}

}  // namespace tracking
