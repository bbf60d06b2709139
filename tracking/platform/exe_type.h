#pragma once
// Classification of the install program and the platform facts it depends on.

#include <cstdint>
#include <string>

namespace tracking {

// Install program codes, stored with a run: 0 none (two-phase), 1-3 DOS
// programs, 4-5 Windows programs, 6 setup .INF file, below 0 refusals.
using ExeType = std::int32_t;
inline constexpr ExeType kExeTypeNone = 0;       // two-phase: no program
inline constexpr ExeType kExeTypeDosExe = 1;     // DOS .EXE
inline constexpr ExeType kExeTypeDosCom = 2;     // DOS .COM
inline constexpr ExeType kExeTypeBatch = 3;      // batch file
inline constexpr ExeType kExeTypeWindows16 = 4;  // 16-bit Windows program
inline constexpr ExeType kExeTypeWindows = 5;    // 32- or 64-bit Windows program
inline constexpr ExeType kExeTypeInf = 6;        // setup information file
inline constexpr ExeType kExeTypeMissing = -1;   // no such file
inline constexpr ExeType kExeTypeNotExecutable = -2;
inline constexpr ExeType kExeTypeIncompleteName = -3;  // no whole extension
inline constexpr ExeType kExeTypeFolder = -4;

inline constexpr unsigned long kPlatformWindows = 1;  // VER_PLATFORM_WIN32_WINDOWS
inline constexpr unsigned long kPlatformNt = 2;       // VER_PLATFORM_WIN32_NT

// The operating system's platform identifier and version, read once on first use.
struct PlatformVersion {
    unsigned long platformId = 0;
    unsigned long major = 0;
    unsigned long minor = 0;
};
const PlatformVersion& CurrentPlatformVersion();

// The platform identifier read at start (1 Windows 95 family, 2 Windows NT).
unsigned long PlatformId();

// The ExeType code of the named file, classified as `platformId` does it; the name
// is used as typed (relative to the current folder). A folder gives -4 first;
// on Windows NT a .BAT or .CMD file is a batch file (3) by its extension.
// Never raises.
ExeType GetExeType(const std::string& name, unsigned long platformId);

// The type name shown for a code (the reason for a refusal); empty for codes without one.
std::string ExeTypeName(ExeType code);

}  // namespace tracking
