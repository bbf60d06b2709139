#pragma once
// The one-line platform description and the platform's version key.

#include <string>

namespace tracking {

// "<platform name>, version <major>.<minor, two digits at least>".
std::string PlatformDescription(unsigned long platformId, unsigned long major, unsigned long minor);
// The description of the platform this program runs on.
std::string PlatformDescription();

// The version key below HKEY_LOCAL_MACHINE for a platform identifier; empty for others.
std::string VersionKeyPath(unsigned long platformId);
// The version key of the platform this program runs on.
std::string VersionKeyPath();

}  // namespace tracking
