#pragma once
// The three questions the recorder asks of the Windows profile-string service.

#include <string>
#include <vector>

namespace ini {

// The section names of the file, in the service's order, as far as they fit in 8192 bytes.
std::vector<std::string> ProfileSectionNames(const std::string& iniPath);

// The key names of a section, in the service's order, as far as they fit in 8192 bytes.
std::vector<std::string> ProfileKeyNames(const std::string& iniPath, const std::string& section);

// The value of one key (empty when it has none), at most 1023 characters.
std::string ProfileValue(const std::string& iniPath, const std::string& section,
                         const std::string& key);

}  // namespace ini
