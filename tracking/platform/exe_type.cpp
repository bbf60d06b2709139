#include "tracking/platform/exe_type.h"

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
            return kExeTypeWindows16;
        case 0x4550:  // "PE"
            return kExeTypeWindows;
        case 0x5A4D:  // "MZ"
        case 0x4D5A:  // "MZ" as Wine's shell answers it, the letters swapped
            if (extension == ".EXE") return kExeTypeDosExe;
            if (extension == ".COM") return kExeTypeDosCom;
            if (extension == ".BAT") return kExeTypeBatch;
            return kExeTypeNotExecutable;
        default:
            return extension == ".INF" ? kExeTypeInf : kExeTypeNotExecutable;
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
    if (extension == ".BAT" || extension == ".CMD") return kExeTypeBatch;
    DWORD binaryType = 0;
    if (!::GetBinaryTypeA(name.c_str(), &binaryType)) return kExeTypeNotExecutable;
    switch (binaryType) {
        case SCS_32BIT_BINARY:
        // A 64-bit program is a Windows program like a 32-bit one; refusing it
        // would refuse nearly every installer on a 64-bit system.
        case SCS_64BIT_BINARY:
            return kExeTypeWindows;
        case SCS_DOS_BINARY:
            if (extension == ".EXE") return kExeTypeDosExe;
            if (extension == ".COM") return kExeTypeDosCom;
            return kExeTypeNotExecutable;
        case SCS_WOW_BINARY:
            return kExeTypeWindows16;
        default:
            if (extension == ".INF") return kExeTypeInf;
            if (extension == ".BAT") return kExeTypeBatch;
            return kExeTypeNotExecutable;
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
    if (name.empty()) return kExeTypeNone;
    // Before the name test: a folder's name rarely has an extension, and
    // "incomplete" would not tell the user what is wrong.
    if (IsFolder(name)) return kExeTypeFolder;
    if (IsIncompleteName(name)) return kExeTypeIncompleteName;
    if (!core::IsExistingFile(name)) return kExeTypeMissing;
    const std::string extension = UpperExtension(name);
    if (platformId == kPlatformWindows) return ClassifyByShell(name, extension);
    return ClassifyByBinaryType(name, extension);
}

std::string ExeTypeName(ExeType code) {
    switch (code) {
        case kExeTypeNone:
            return "(two phase operation)";
        case kExeTypeDosExe:
            return "DOS EXE file";
        case kExeTypeDosCom:
            return "DOS COM file";
        case kExeTypeBatch:
            return "DOS batch file";
        case kExeTypeWindows16:
            return "Windows Executable";
        case kExeTypeWindows:
            return "32-bit Windows Executable";
        case kExeTypeInf:
            return "Setup .INF file";
        case kExeTypeMissing:
            return "File does not exist";
        case kExeTypeNotExecutable:
            return "Not an executable file";
        case kExeTypeIncompleteName:
            return "Incomplete name: no file extension";
        case kExeTypeFolder:
            return "This is a folder, not a file";
        default:
            return {};
    }
}

}  // namespace tracking
