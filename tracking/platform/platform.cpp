/*
 * Turns a platform identifier and version numbers into display text and a registry path; the
 * overloads without parameters fill in the values of the running system.
 */
#include "tracking/platform/platform.h"

#include "tracking/platform/exe_type.h"

#include <cstdio>

namespace tracking {

std::string PlatformDescription(unsigned long platformId, unsigned long major,
                                unsigned long minor) {
    const char* name = platformId == kPlatformWindows ? "Windows 95"
                       : platformId == kPlatformNt    ? "Windows NT"
                                                      : "UNKNOWN";
    // The longest text, the ten-character name with two ten-digit numbers, takes 41 characters and
    // the terminator. "%.2lu" pads the minor version: 4 and 0 give "4.00".
    char text[64];
    std::snprintf(text, sizeof text, "%s, version %lu.%.2lu", name, major, minor);
    return text;
}

std::string PlatformDescription() {
    const PlatformVersion& version = CurrentPlatformVersion();
    return PlatformDescription(version.platformId, version.major, version.minor);
}

std::string VersionKeyPath(unsigned long platformId) {
    if (platformId == kPlatformWindows) return "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    if (platformId == kPlatformNt) return "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    // An unknown platform gives an empty path, so callers must test for it.
    return {};
}

std::string VersionKeyPath() {
    return VersionKeyPath(PlatformId());
}

}  // namespace tracking
